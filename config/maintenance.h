// Message base maintenance: once MESSAGES.DAT holds 250 letters or more, the
// 200 oldest are dropped and the rest follow a fresh placeholder letter.
#pragma once

#include "config/ui.h"

namespace dv::config {

// Main-menu choice 4: drops the 200 oldest letters of a base of 250 or more.
void maintain_messages(Ui& ui);

}  // namespace dv::config
