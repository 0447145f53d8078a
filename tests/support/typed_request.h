#pragma once

#include "app/window_controller.h"
#include "platform/api/view.h"

namespace tandrel::testing {

// One exchange of the request in the window's request box, addressed to the station in its ID
// box, as a transfer sends each of its requests; by default any line answers it.
inline ExchangeResult exchangeTypedRequest(WindowController& window, const View& view,
                                           AwaitedReply awaited = AwaitedReply::Anything)
{
    return window.link().exchange(view.text(TextBox::Station), view.text(TextBox::Request),
                                  awaited);
}

} // namespace tandrel::testing
