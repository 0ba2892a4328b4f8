#pragma once

namespace pw::platform {

// Makes ShowMessage show modal message boxes. Called once by a program that
// has a QApplication; the lower layers report through ShowMessage without
// linking the widget library themselves.
void InstallMessageBoxes();

} // namespace pw::platform
