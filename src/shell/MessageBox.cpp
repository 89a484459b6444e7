#include "shell/MessageBox.h"

#include "core/StringUtil.h"
#include "kit/System.h"

void MessageBox::show(const std::string& title, const std::string& message) {
  // An error may quote a data file's bytes: what is no UTF-8 is shown as
  // such, not passed to the box as it stands.
  kit::System::showMessageBox(title, StringUtil::escapeForMessage(message));
}
