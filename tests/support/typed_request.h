#pragma once

#include "app/window_controller.h"
#include "platform/api/view.h"

namespace tandrel::testing {

// One exchange of the request in the window's request box, addressed to the station in its ID
// box, as a transfer sends each of its requests.
inline ExchangeResult exchangeTypedRequest(WindowController& window, const View& view)
{
    return window.link().exchange(view.text(TextBox::Station), view.text(TextBox::Request));
}

} // namespace tandrel::testing
