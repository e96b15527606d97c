/*
 * Hands out edit boxes already owned by a shared pointer.
 */
#include "dialogs/MyEditBox.h"

std::shared_ptr<MyEditBox> MyEditBox::create() { return std::make_shared<MyEditBox>(); }
