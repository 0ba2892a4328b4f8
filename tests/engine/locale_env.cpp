#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Date, time and number texts follow the user's locale; the tests pin one.
class LocaleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

const auto *const g_environment = ::testing::AddGlobalTestEnvironment(new LocaleEnvironment);

} // namespace
