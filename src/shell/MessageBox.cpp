#include "shell/MessageBox.h"

#include "kit/System.h"

void MessageBox::show(const std::string& title, const std::string& message) {
  kit::System::showMessageBox(title, message);
}
