#pragma once

#include "app/window_controller.h"
#include "platform/api/view.h"

namespace tandrel::testing {

// One exchange of the request in the window's request box, addressed to the station in its ID
// box, as a transfer sends each of its requests and files the reply that ends it; by default any
// line answers it.
inline ExchangeResult exchangeTypedRequest(WindowController& window, const View& view,
                                           AwaitedReply awaited = AwaitedReply::Anything)
{
    const Exchange exchange =
        window.link().exchange(view.text(TextBox::Station), view.text(TextBox::Request), awaited);
    if (exchange.reply)
        window.transfers().fileReply(*exchange.reply);
    return exchange.result;
}

} // namespace tandrel::testing
