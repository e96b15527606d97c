#include "server/web/PaymentActions.h"

#include "engine/core/Log.h"
#include "server/web/WebJson.h"

namespace ddzserver {

std::string AnswerPayFinished(CPaymentBook& book, CTaskStore& tasks, const AccountRecord& account,
                              const WebParams& params, std::int64_t now) {
  auto order = params.find("orderID");
  auto service = params.find("spOrderID");
  const std::string serviceId = service == params.end() ? std::string() : service->second;
  if (order == params.end() || !CPaymentBook::IsOrderId(order->second) ||
      (!serviceId.empty() && !CPaymentBook::IsOrderId(serviceId))) {
    engine::log("ddz-server web: smspayfinished of user %u refused: the order is malformed",
                account.userId);
    return WebJson::error(web_error::kBadParameters, "orderID must be 1 to 64 visible characters");
  }
  switch (book.record(account.userId, order->second, serviceId, now)) {
    case PaymentReport::Recorded:
    case PaymentReport::Repeated:
      // A repeat too: the tasks count each order once, so a report whose task move was
      // lost (a failed write) moves them when the client reports it again.
      tasks.recordPayment(account.userId, order->second, now);
      break;
    case PaymentReport::OtherUser:
      return WebJson::error(web_error::kOrderTaken, "the order belongs to another user");
    case PaymentReport::Failed:
      return WebJson::error(web_error::kInternal, "not stored");
  }
  return WebJson().member("ErrorCode", web_error::kOk).member("OrderID", order->second).finish();
}

}  // namespace ddzserver
