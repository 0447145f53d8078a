#pragma once

#include "platform/api/view.h"

// The controls a transfer switches while it runs. The busy lock keeps the one-frame send, the
// parameter files, the port settings and the quick panel out of a running transfer; the buttons
// that would start a second transfer, which is ignored, are off for as long as the transfer runs,
// its last wait after a stop included, and so is the one-frame send, which would put a frame on
// the line under that wait. The stop button says that it has been heard until the run ends.

namespace tandrel {

class TransferControls {
public:
    explicit TransferControls(View& view) : m_view(view) {}

    void transferStarted();
    // The stop was clicked while a transfer runs: the busy lock lets go, as it always has; the
    // starts stay off and the stop button shows that the transfer is ending.
    void stopRequested();
    // Everything back, the stop button as it was.
    void transferEnded();
    // The busy lock's controls on, in its order.
    void releaseBusyLock();

private:
    void setBusyLock(bool locked);
    void setStartsEnabled(bool enabled);

    View& m_view;
};

// What the stop button shows once it has been clicked, until the transfer has ended.
inline const QString kStoppingCaption = QStringLiteral("中止中…");
inline const QString kStopCaption = QStringLiteral("読書中止");

} // namespace tandrel
