/*
 * A function-local static, built on first call and shared by the whole process.
 */
#include "model/appstate.h"

namespace pw {

AppState &App()
{
    static AppState state;
    return state;
}

} // namespace pw
