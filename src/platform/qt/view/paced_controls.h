#pragma once

#include <QObject>
#include <QString>

#include <utility>
#include <vector>

class QLineEdit;
class QProgressBar;

namespace tandrel {

class RepaintPacer;

// The text boxes and the progress bar as a transfer changes them for every request. While pacing,
// each takes the value it is given just before the window's next repaint, as the receive log
// does, so that the next request goes out first: a text box lays out and shapes its text as soon
// as it is given it, a tenth of a millisecond each time. What the program reads back is what it
// gave; the operator's input to a box brings that box up to date first.
class PacedControls : public QObject {
public:
    explicit PacedControls(RepaintPacer& pacer);

    // Off brings every control up to date.
    void setPacing(bool on);
    void setText(QLineEdit& box, const QString& text);
    QString text(const QLineEdit& box) const;
    void setProgress(QProgressBar& bar, int value, int maximum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bringUpToDate();
    void bringUpToDate(QLineEdit* box);

    RepaintPacer& m_pacer;
    bool m_pacing = false;
    std::vector<std::pair<QLineEdit*, QString>> m_texts; // the boxes whose text waits
    QProgressBar* m_bar = nullptr;                       // whose value waits
    int m_value = 0;
    int m_maximum = 0;
};

} // namespace tandrel
