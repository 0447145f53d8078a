#include "paced_controls.h"

#include "editing_input.h"
#include "repaint_pacer.h"

#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>

namespace tandrel {

namespace {

// The entry of the box whose text waits, in the texts of PacedControls; their end when none.
template <typename Texts> auto waitingText(Texts& texts, const QLineEdit* box)
{
    return std::find_if(texts.begin(), texts.end(),
                        [box](const auto& entry) { return entry.first == box; });
}

} // namespace

PacedControls::PacedControls(RepaintPacer& pacer) : QObject(&pacer), m_pacer(pacer)
{
    // The pacer owns this object, so the work given to it goes with it.
    pacer.beforeRepaint([this] { bringUpToDate(); });
}

void PacedControls::setPacing(bool on)
{
    m_pacing = on;
    if (!on)
        bringUpToDate();
}

void PacedControls::setText(QLineEdit& box, const QString& text)
{
    if (!m_pacing) {
        box.setText(text);
        return;
    }
    if (const auto waiting = waitingText(m_texts, &box); waiting != m_texts.end()) {
        waiting->second = text;
    } else {
        m_texts.emplace_back(&box, text);
        box.installEventFilter(this);
    }
    m_pacer.screenWorkWaiting();
}

QString PacedControls::text(const QLineEdit& box) const
{
    const auto waiting = waitingText(m_texts, &box);
    return waiting != m_texts.end() ? waiting->second : box.text();
}

void PacedControls::setProgress(QProgressBar& bar, int value, int maximum)
{
    if (!m_pacing) {
        bar.setRange(0, maximum);
        bar.setValue(value);
        return;
    }
    m_bar = &bar;
    m_value = value;
    m_maximum = maximum;
    m_pacer.screenWorkWaiting();
}

bool PacedControls::eventFilter(QObject* watched, QEvent* event)
{
    // A box selects its whole text when the operator tabs into it.
    if (isEditingInput(event->type()) || event->type() == QEvent::FocusIn)
        bringUpToDate(qobject_cast<QLineEdit*>(watched));
    return false;
}

void PacedControls::bringUpToDate()
{
    for (auto& [box, text] : std::exchange(m_texts, {})) {
        box->removeEventFilter(this);
        box->setText(text);
    }
    if (QProgressBar* bar = std::exchange(m_bar, nullptr)) {
        bar->setRange(0, m_maximum);
        bar->setValue(m_value);
    }
}

void PacedControls::bringUpToDate(QLineEdit* box)
{
    const auto waiting = waitingText(m_texts, box);
    if (waiting == m_texts.end())
        return;
    const QString text = std::move(waiting->second);
    m_texts.erase(waiting);
    box->removeEventFilter(this);
    box->setText(text);
}

} // namespace tandrel
