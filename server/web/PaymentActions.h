// "smspayfinished": the client hands on the order of a payment the device host finished.
// The order is recorded once (CPaymentBook) and moves the reporter's first-charge tasks once
// (CTaskStore); a repeated report answers as the first did and changes nothing, a malformed
// one is refused with a log line.
#pragma once

#include <cstdint>
#include <string>

#include "server/store/CPaymentBook.h"
#include "server/store/CTaskStore.h"
#include "server/web/CWebActions.h"

namespace ddzserver {

// The JSON answer for `account`'s report in `params` ("orderID", "spOrderID").
std::string AnswerPayFinished(CPaymentBook& book, CTaskStore& tasks, const AccountRecord& account,
                              const WebParams& params, std::int64_t now);

}  // namespace ddzserver
