/*
 * Holds the main window's layout as constant tables and hands them out as views, so that a window
 * can be built from data. A control's name ties the tables together: the frame column of kControls
 * and the entries of kTabOrder must repeat a name exactly, array index included, as nothing here
 * checks them. The accessors copy no table; the arrays and their literals live as long as the
 * program, so the spans and views stay valid. Rectangles remain in twips until twipsToPixels()
 * scales them to a resolution.
 */
#include "platform/qt/window_layout.h"

#include <cmath>

namespace tandrel::layout {

namespace {

using enum ControlKind;

// The tables keep one entry a line, so that their columns read down the page.
// clang-format off
const ControlSpec kControls[] = {
    // Send and receive.
    {u"Frame1", Frame, u"送受信", {}, {120, 180, 3795, 3435}},
    {u"lblSendData", Label, u"送信データ", u"Frame1", {180, 300, 900, 180}},
    {u"txtSendData", TextBox, {}, u"Frame1", {180, 540, 2055, 255}},
    {u"Label1", Label, u"ID", u"Frame1", {2520, 600, 180, 180}},
    {u"ID", TextBox, {}, u"Frame1", {2820, 540, 795, 270}},
    {u"lblRecieveData", Label, u"受信データ", u"Frame1", {180, 960, 900, 180}},
    {u"txtRecieveData", MultiLineTextBox, {}, u"Frame1", {180, 1200, 2055, 2115}},
    {u"cmdSendData", Button, u"1ﾃﾞｰﾀ送信", u"Frame1", {2460, 1200, 1155, 315}},
    {u"cmdReadData", Button, u"連続読出", u"Frame1", {2460, 1620, 1155, 315}},
    {u"cmdWriteData", Button, u"連続書込", u"Frame1", {2460, 2040, 1155, 315}},
    {u"Command6", Button, u"読書中止", u"Frame1", {2460, 2460, 1155, 315}},
    {u"cmdClrData", Button, u"クリヤ", u"Frame1", {2460, 3000, 1155, 315}},

    // Communication settings: each list on the row of its label.
    {u"Frame2", Frame, u"通信設定", {}, {4080, 180, 2595, 3435}},
    {u"Label3(0)", Label, u"ﾎﾟｰﾄ番号", u"Frame2", {240, 360, 720, 180}},
    {u"Combo2(0)", DropDownList, {}, u"Frame2", {1200, 360, 1215, 300}},
    {u"Label3(1)", Label, u"ﾎﾞｰﾚｰﾄ", u"Frame2", {240, 1020, 540, 180}},
    {u"Combo2(1)", DropDownList, {}, u"Frame2", {1200, 1020, 1215, 300}},
    {u"Label3(2)", Label, u"ﾊﾟﾘﾃｨ", u"Frame2", {240, 1380, 450, 180}},
    {u"Combo2(2)", DropDownList, {}, u"Frame2", {1200, 1380, 1215, 300}},
    {u"Label3(3)", Label, u"ﾃﾞｰﾀﾋﾞｯﾄ", u"Frame2", {240, 1740, 720, 180}},
    {u"Combo2(3)", DropDownList, {}, u"Frame2", {1200, 1740, 1215, 300}},
    {u"Label3(4)", Label, u"ｽﾄｯﾌﾟﾋﾞｯﾄ", u"Frame2", {240, 2100, 810, 180}},
    {u"Combo2(4)", DropDownList, {}, u"Frame2", {1200, 2100, 1215, 300}},
    {u"Label3(5)", Label, u"ﾀｰﾐﾈｰﾀ", u"Frame2", {240, 2460, 540, 180}},
    {u"Combo2(5)", DropDownList, {}, u"Frame2", {1200, 2460, 1215, 300}},
    {u"cmdSetting", Button, u"設定", u"Frame2", {1200, 3000, 1215, 315}},

    // Quick edit, values in units of 0.01; the unit labels stand right of their boxes.
    {u"Frame3", Frame, u"編集(単位 0.01)", {}, {120, 3780, 4935, 1515}},
    {u"Label2(0)", Label, u"高速", u"Frame3", {180, 360, 360, 180}},
    {u"High", TextBox, {}, u"Frame3", {780, 360, 975, 270}},
    {u"Label2(5)", Label, u"Hz", u"Frame3", {1800, 480, 180, 180}},
    {u"Label2(1)", Label, u"低速", u"Frame3", {180, 720, 360, 180}},
    {u"Low", TextBox, {}, u"Frame3", {780, 720, 975, 270}},
    {u"Label2(6)", Label, u"Hz", u"Frame3", {1800, 840, 180, 180}},
    {u"Label2(2)", Label, u"ｲﾝﾁﾝｸﾞ", u"Frame3", {180, 1080, 540, 180}},
    {u"Inting", TextBox, {}, u"Frame3", {780, 1080, 975, 270}},
    {u"Label2(7)", Label, u"Hz", u"Frame3", {1800, 1200, 180, 180}},
    {u"Label2(3)", Label, u"加速時間", u"Frame3", {2640, 360, 720, 180}},
    {u"Up", TextBox, {}, u"Frame3", {3480, 300, 975, 270}},
    {u"Label2(8)", Label, u"sec", u"Frame3", {4500, 420, 270, 180}},
    {u"Label2(4)", Label, u"減速時間", u"Frame3", {2640, 720, 720, 180}},
    {u"Down", TextBox, {}, u"Frame3", {3480, 660, 975, 270}},
    {u"Label2(9)", Label, u"sec", u"Frame3", {4500, 780, 270, 180}},
    {u"Command5", Button, u"書込", u"Frame3", {2640, 1080, 975, 315}},
    {u"Command4", Button, u"クリヤ", u"Frame3", {3780, 1080, 975, 315}},

    // Notes on the inverter's communication parameters.
    {u"Frame4", Frame, u"注意", {}, {120, 5460, 6555, 1035}},
    {u"Label4", Label, u"通信機能 ﾊﾟﾗﾒｰﾀ 122 は 999 に設定してください。", u"Frame4",
     {180, 240, 4230, 180}},
    {u"Label5", Label, u"通信機能 ﾊﾟﾗﾒｰﾀ 123 は 10 以上 150 以下 に設定してください。", u"Frame4",
     {180, 480, 5400, 180}},
    {u"Label6", Label, u"通信機能 ﾊﾟﾗﾒｰﾀ 124 は 2 (CR.LF) に設定してください。", u"Frame4",
     {180, 720, 4770, 180}},

    // Outside the frames; the progress bar fills the gap between "保存" and "終了".
    {u"Command3", Button, u"開く", {}, {5340, 3900, 1155, 315}},
    {u"Command2", Button, u"保存", {}, {5340, 4320, 1155, 315}},
    {u"prgTransfer", ProgressBar, {}, {}, {5340, 4680, 1155, 225}},
    {u"Command1", Button, u"終了", {}, {5340, 4980, 1155, 315}},
};

// The 25 names are the text boxes, lists and buttons of kControls; frames, labels and the progress
// bar have no place in the Tab order. The order is not the table's: Combo2 runs from 5 down to 0,
// so Tab climbs the settings from the bottom row to the top. A new control that takes the focus
// needs an entry here besides its row above.
const QStringView kTabOrder[] = {
    u"Command1", u"txtSendData", u"txtRecieveData", u"Combo2(5)", u"Combo2(4)",
    u"Combo2(3)", u"Combo2(2)", u"Combo2(1)", u"Combo2(0)", u"ID",
    u"cmdClrData", u"cmdSendData", u"cmdSetting", u"cmdReadData", u"cmdWriteData",
    u"Command2", u"Command3", u"High", u"Low", u"Inting",
    u"Up", u"Down", u"Command4", u"Command5", u"Command6",
};

// The window's own font first; then Japanese Gothic faces that show half-width katakana at the
// same cell widths, so the captions keep the widths the layout gives them.
const QStringView kFontFamilies[] = {
    u"ＭＳ ゴシック", u"MS Gothic", u"IPAGothic", u"IPAゴシック", u"Noto Sans Mono CJK JP",
    u"Noto Sans CJK JP",
};

} // namespace

QStringView windowName() { return u"frmTandrel"; }
QStringView windowCaption() { return u"R500 ｼﾘｰｽﾞ  RS-485"; }
// Leaves 210 twips to the right of Frame2 and Frame4, which end at 6675 (4080 + 2595 for Frame2),
// and 120 below Frame4, which ends at 6495 (5460 + 1035). At 96 dots per inch the area is 459 by
// 441 pixels.
TwipsSize clientArea() { return {6885, 6615}; }
// The span takes its length from the array, so adding a row changes no count.
std::span<const ControlSpec> controls() { return kControls; }
std::span<const QStringView> tabOrder() { return kTabOrder; }
// Tied to the Tab order: whichever name stands first there, now Command1, also gets the opening
// focus.
QStringView startFocus() { return kTabOrder[0]; }
std::span<const QStringView> fontFamilies() { return kFontFamilies; }
// The label widths depend on this size: 9 points are 180 twips, the height of each label and the
// width of a full-width character, with half-width ones at 90. "ﾎﾟｰﾄ番号" thus takes 4 x 90 + 2 x
// 180 = 720.
int fontPointSize() { return 9; }
// clang-format on

int twipsToPixels(int twips, double dotsPerInch)
{
    // The product is a double, so no fraction is lost before lround, which rounds halves away from
    // zero: 315 twips at 96 dots per inch give 21 pixels, 1155 at 144 give 115.5 and so 116. A
    // left edge and a width rounded separately can add up to a pixel more or less than the rounded
    // right edge.
    return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

} // namespace tandrel::layout
