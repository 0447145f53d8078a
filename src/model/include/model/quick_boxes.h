#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

// The five boxes of the quick panel, by their captions, and the parameters they stand for. The
// pairing is the panel's own: the box labelled "高速" is parameter 26, not parameter 4. Which
// control of the window each box is lies with the window's front end.

namespace tandrel {

struct QuickBox {
    QStringView label;      // the caption beside the box, used to name it in a refusal
    std::int16_t parameter; // in kQuickLinkRange
};

// In the order in which a write sends them.
inline constexpr std::array<QuickBox, 5> kQuickBoxes{{
    {u"ｲﾝﾁﾝｸﾞ", 4},
    {u"低速", 5},
    {u"加速時間", 7},
    {u"減速時間", 8},
    {u"高速", 26},
}};

// The link range of the five parameters.
inline constexpr std::int16_t kQuickLinkRange = 0;

// The place in kQuickBoxes of the box that stands for `parameter` of the quick link range, or
// nothing for a parameter without a box.
std::optional<std::size_t> quickBoxIndexOf(int parameter);

// The data fields of the five boxes in the order of kQuickBoxes; empty for an empty box.
using QuickFields = std::array<QString, kQuickBoxes.size()>;

// The four upper-case hexadecimal digits that a box's decimal text is written as: rounded to a
// whole number (a half to the even neighbour), taken modulo 65536. Nothing for a text that is not
// a decimal number, or whose rounded value lies outside -32768..65535, since the modulo would
// silently turn it into some other value.
std::optional<QString> quickBoxDataField(QStringView text);

} // namespace tandrel
