/*
 * Keeps the parameter table as compile-time data and answers lookups on it. A row stores only its
 * number and two texts; blockOf() finds its link range and code offset by looking that number up
 * in kParameterBlocks, so both are kept in one place. The ranges of the parameter file are folded
 * from the same blocks during compilation. A static assertion ties the two tables together, and
 * the lookup by number is a binary search, so the rows have to stay in ascending order.
 */
#include "model/param_catalogue.h"

#include <algorithm>
#include <array>

namespace tandrel {

namespace {

// The texts are the inverter maker's own, half-width katakana included.
constexpr std::array<CatalogueRow, 141> kRows{{
    {0, u"基本機能", u"ﾄﾙｸﾌﾞｰｽﾄ"},
    {1, u"基本機能", u"上限周波数"},
    {2, u"基本機能", u"下限周波数"},
    {3, u"基本機能", u"基底周波数"},
    {4, u"基本機能", u"3速設定(高速)"},
    {5, u"基本機能", u"3速設定(中速)"},
    {6, u"基本機能", u"3速設定(低速)"},
    {7, u"基本機能", u"加速時間"},
    {8, u"基本機能", u"減速時間"},
    {9, u"基本機能", u"電子ｻｰﾏﾙ"},
    {10, u"標準運転機能", u"直流制動動作周波数"},
    {11, u"標準運転機能", u"直流制動動作時間"},
    {12, u"標準運転機能", u"直流制動電圧"},
    {13, u"標準運転機能", u"始動周波数"},
    {14, u"標準運転機能", u"適用負荷選択"},
    {15, u"標準運転機能", u"JOG周波数"},
    {16, u"標準運転機能", u"JOG加減速時間"},
    {18, u"標準運転機能", u"高速上限周波数"},
    {19, u"標準運転機能", u"基底周波数電圧"},
    {20, u"標準運転機能", u"加減速基準周波数"},
    {21, u"標準運転機能", u"加減速時間単位"},
    {22, u"標準運転機能", u"ｽﾄｰﾙ防止動作ﾚﾍﾞﾙ"},
    {23, u"標準運転機能", u"倍速時ｽﾄｰﾙ防止動作ﾚﾍﾞﾙ補正係数"},
    {24, u"標準運転機能", u"多段速設定(4速)"},
    {25, u"標準運転機能", u"多段速設定(5速)"},
    {26, u"標準運転機能", u"多段速設定(6速)"},
    {27, u"標準運転機能", u"多段速設定(7速)"},
    {29, u"標準運転機能", u"加減速ﾊﾟﾀｰﾝ"},
    {30, u"標準運転機能", u"回生機能選択"},
    {31, u"標準運転機能", u"周波数ｼﾞｬﾝﾌﾟ1A"},
    {32, u"標準運転機能", u"周波数ｼﾞｬﾝﾌﾟ1B"},
    {33, u"標準運転機能", u"周波数ｼﾞｬﾝﾌﾟ2A"},
    {34, u"標準運転機能", u"周波数ｼﾞｬﾝﾌﾟ2B"},
    {35, u"標準運転機能", u"周波数ｼﾞｬﾝﾌﾟ3A"},
    {36, u"標準運転機能", u"周波数ｼﾞｬﾝﾌﾟ3B"},
    {37, u"標準運転機能", u"回転速度表示"},
    {38, u"標準運転機能", u"5V(10V)入力時周波数"},
    {39, u"標準運転機能", u"20mA入力時周波数"},
    {41, u"出力端子機能", u"周波数到達動作幅"},
    {42, u"出力端子機能", u"出力周波数検出"},
    {43, u"出力端子機能", u"逆転時出力周波数検出"},
    {44, u"第2機能", u"第2加速時間"},
    {45, u"第2機能", u"第2減速時間"},
    {46, u"第2機能", u"第2ﾄﾙｸﾌﾞｰｽﾄ"},
    {47, u"第2機能", u"第2V/F(基底周波数)"},
    {48, u"第2機能", u"第2電子ｻｰﾏﾙ"},
    {52, u"表示機能", u"操作ﾊﾟﾈﾙ/PUﾒｲﾝ表示ﾃﾞｰﾀ選択"},
    {54, u"表示機能", u"FM端子機能選択"},
    {55, u"表示機能", u"周波数ﾓﾆﾀ基準"},
    {56, u"表示機能", u"電流ﾓﾆﾀ基準"},
    {57, u"再始動", u"再始動ﾌﾘｰﾗﾝ時間"},
    {58, u"再始動", u"再始動立上り時間"},
    {59, u"付加機能", u"遠隔設定機能選択"},
    {60, u"動作選択機能", u"最短加減速ﾓｰﾄﾞ"},
    {61, u"動作選択機能", u"基準電流"},
    {62, u"動作選択機能", u"加速時電流基準値"},
    {63, u"動作選択機能", u"減速時電流基準値"},
    {65, u"動作選択機能", u"ﾘﾄﾗｲ選択"},
    {66, u"動作選択機能", u"ｽﾄｰﾙ防止動作低減開始周波数"},
    {67, u"動作選択機能", u"ｱﾗｰﾑ発生時ﾘﾄﾗｲ回数"},
    {68, u"動作選択機能", u"ﾘﾄﾗｲ実行待ち時間"},
    {69, u"動作選択機能", u"ﾘﾄﾗｲ実行回数表示消去"},
    {70, u"動作選択機能", u"特殊回生ﾌﾞﾚｰｷ使用率"},
    {71, u"動作選択機能", u"適用ﾓｰﾀ"},
    {72, u"動作選択機能", u"PWM周波数選択"},
    {73, u"動作選択機能", u"0～5V.0～10V選択"},
    {74, u"動作選択機能", u"ﾌｨﾙﾀ時定数"},
    {75, u"動作選択機能", u"ﾘｾｯﾄ選択/PU抜け検出/PU停止選択"},
    {77, u"動作選択機能", u"ﾊﾟﾗﾒｰﾀ書込禁止選択"},
    {78, u"動作選択機能", u"逆転防止選択"},
    {79, u"動作選択機能", u"運転ﾓｰﾄﾞ選択"},
    {80, u"汎用磁束ﾍﾞｸﾄﾙ制御", u"ﾓｰﾀ容量"},
    {82, u"汎用磁束ﾍﾞｸﾄﾙ制御", u"ﾓｰﾀ励磁電流"},
    {83, u"汎用磁束ﾍﾞｸﾄﾙ制御", u"ﾓｰﾀ定格電圧"},
    {84, u"汎用磁束ﾍﾞｸﾄﾙ制御", u"ﾓｰﾀ定格周波数"},
    {90, u"汎用磁束ﾍﾞｸﾄﾙ制御", u"ﾓｰﾀ定数(R1)"},
    {96, u"汎用磁束ﾍﾞｸﾄﾙ制御", u"ｵｰﾄﾁｭｰﾆﾝｸﾞ設定/状態"},
    {117, u"通信機能", u"局番"},
    {118, u"通信機能", u"通信速度"},
    {119, u"通信機能", u"ｽﾄｯﾌﾟﾋﾞｯﾄ長"},
    {120, u"通信機能", u"ﾊﾟﾘﾃｨﾁｪｯｸ有無"},
    {121, u"通信機能", u"交信ﾘﾄﾗｲ回数"},
    {122, u"通信機能", u"交信ﾁｪｯｸ時間間隔"},
    {123, u"通信機能", u"待ち時間設定"},
    {124, u"通信機能", u"CR・LF有無選択"},
    {128, u"PID制御", u"PID動作選択"},
    {129, u"PID制御", u"PID比例帯"},
    {130, u"PID制御", u"PID積分時間"},
    {131, u"PID制御", u"上限ﾘﾐｯﾄ"},
    {132, u"PID制御", u"下限ﾘﾐｯﾄ"},
    {133, u"PID制御", u"PU運転時のPID動作目標値"},
    {134, u"PID制御", u"PID微分時間"},
    {145, u"付加機能", u"ﾊﾟﾗﾒｰﾀﾕﾆｯﾄ言語切換"},
    {146, u"付加機能", u"周波数設定指令選択"},
    {150, u"電流検出", u"出力電流検出ﾚﾍﾞﾙ"},
    {151, u"電流検出", u"出力電流検出時間"},
    {152, u"電流検出", u"ｾﾞﾛ電流検出ﾚﾍﾞﾙ"},
    {153, u"電流検出", u"ｾﾞﾛ電流検出時間"},
    {156, u"補助機能", u"ｽﾄｰﾙ防止動作選択"},
    {160, u"付加機能", u"ﾕｰｻﾞｸﾞﾙｰﾌﾟ読出選択"},
    {171, u"初期ﾓﾆﾀ", u"実稼働時間計ｸﾘｱ"},
    {173, u"ﾕｰｻﾞ機能", u"ﾕｰｻﾞｸﾞﾙｰﾌﾟ1登録"},
    {174, u"ﾕｰｻﾞ機能", u"ﾕｰｻﾞｸﾞﾙｰﾌﾟ1削除"},
    {175, u"ﾕｰｻﾞ機能", u"ﾕｰｻﾞｸﾞﾙｰﾌﾟ2登録"},
    {176, u"ﾕｰｻﾞ機能", u"ﾕｰｻﾞｸﾞﾙｰﾌﾟ2削除"},
    {180, u"端子割付機能", u"RL端子機能選択"},
    {181, u"端子割付機能", u"RM端子機能選択"},
    {182, u"端子割付機能", u"RH端子機能選択"},
    {183, u"端子割付機能", u"MRS端子機能選択"},
    {190, u"端子割付機能", u"RUN端子機能選択"},
    {191, u"端子割付機能", u"FU端子機能選択"},
    {192, u"端子割付機能", u"A.B.C端子機能選択"},
    {232, u"多段速運転", u"多段速設定(8速)"},
    {233, u"多段速運転", u"多段速設定(9速)"},
    {234, u"多段速運転", u"多段速設定(10速)"},
    {235, u"多段速運転", u"多段速設定(11速)"},
    {236, u"多段速運転", u"多段速設定(12速)"},
    {237, u"多段速運転", u"多段速設定(13速)"},
    {238, u"多段速運転", u"多段速設定(14速)"},
    {239, u"多段速運転", u"多段速設定(15速)"},
    {240, u"補助機能", u"Soft-PWM設定"},
    {244, u"補助機能", u"冷却ﾌｧﾝ動作選択"},
    {245, u"補助機能", u"ﾓｰﾀ定格すべり"},
    {246, u"補助機能", u"すべり補正応答時間"},
    {247, u"補助機能", u"定出力領域すべり補正選択"},
    {249, u"補助機能", u"始動時地絡検出有無"},
    {250, u"停止選択機能", u"停止選択"},
    {251, u"付加機能", u"出力欠相保護選択"},
    {338, u"計算機ﾘﾝｸ機能", u"運転指令権"},
    {339, u"計算機ﾘﾝｸ機能", u"速度指令権"},
    {340, u"計算機ﾘﾝｸ機能", u"ﾘﾝｸ立上りﾓｰﾄﾞ選択"},
    {342, u"計算機ﾘﾝｸ機能", u"E2PROM書込有無(400Vｸﾗｽ)"},
    {900, u"校正機能", u"FM端子校正"},
    {902, u"校正機能", u"周波数設定電圧ﾊﾞｲｱｽ"},
    {903, u"校正機能", u"周波数設定電圧ｹﾞｲﾝ"},
    {904, u"校正機能", u"周波数設定電流ﾊﾞｲｱｽ"},
    {905, u"校正機能", u"周波数設定電流ｹﾞｲﾝ"},
    {922, u"校正機能", u"内蔵周波数設定ﾎﾞﾘｭｰﾑﾊﾞｲｱｽ"},
    {923, u"校正機能", u"内蔵周波数設定ﾎﾞﾘｭｰﾑｹﾞｲﾝ"},
    {990, u"校正機能", u"ﾌﾞｻﾞｰ音制御"},
    {991, u"校正機能", u"LCDｺﾝﾄﾗｽﾄ"},
}};

// Every row's number lies in a block, which gives it its link range and codes.
constexpr bool everyRowInABlock()
{
    for (const CatalogueRow& row : kRows)
        if (std::none_of(kParameterBlocks.begin(), kParameterBlocks.end(),
                         [&](const ParameterBlock& block) { return block.contains(row.number); }))
            return false;
    return true;
}
// Adding a row numbered 100, for example, stops the build here, because the blocks jump from 96 to
// 117. Only membership is checked: the ascending order that findCatalogueRow() needs has to be
// kept when a row is inserted.
static_assert(everyRowInABlock(), "every catalogue row lies in a parameter block");

// A range is a run of consecutive blocks in one link range, from the first one's first number to
// the last one's last: the numbers between its blocks belong to it as well.
constexpr std::size_t rangeCount()
{
    // Only neighbouring blocks are compared. The blocks' link ranges run 0, 1, 2, 2, 2, 3, 1, 9,
    // 9, which makes six ranges: the later 1 counts again because a 3 stands before it.
    std::size_t count = 0;
    // The test for i == 0 comes first, so that the first block counts without reading an element
    // before the array.
    for (std::size_t i = 0; i < kParameterBlocks.size(); ++i)
        count += i == 0 || kParameterBlocks[i].linkRange != kParameterBlocks[i - 1].linkRange;
    return count;
}

// The test that splits the blocks is the one in rangeCount(), which sizes the array, so the two
// must change together. With too large a count, zeroed ranges would be left at the end; with too
// small a one, next would run past the array.
constexpr std::array<CatalogueRange, rangeCount()> kRanges = [] {
    std::array<CatalogueRange, rangeCount()> ranges{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < kParameterBlocks.size(); ++i) {
        const ParameterBlock& block = kParameterBlocks[i];
        // A block with its predecessor's link range only moves the end of the range opened last.
        // Blocks 160-160, 171-192 and 232-251 thus become the one range 160-251, and 922-923 with
        // 990-991 becomes 922-991. As i > 0 here, a range has already been opened and next - 1 is
        // a valid index.
        if (i > 0 && block.linkRange == kParameterBlocks[i - 1].linkRange)
            ranges[next - 1].last = block.last;
        else
            ranges[next++] = {block.first, block.last, block.linkRange};
    }
    return ranges;
}();

} // namespace

const ParameterBlock& blockOf(const CatalogueRow& row)
{
    // The pointer is used without a null test because the static assertion above proves that every
    // row of kRows has a block. A row built elsewhere must carry a number that lies in one too.
    return *findParameterBlock(row.number);
}

std::span<const CatalogueRow> catalogueRows()
{
    // The span views a constant array with static storage, so it stays valid for the whole run and
    // callers may keep pointers to its rows.
    return kRows;
}

std::span<const CatalogueRange> catalogueRanges()
{
    return kRanges;
}

const CatalogueRow* findCatalogueRow(int number)
{
    // Gives the first row whose number is not below the one sought, which is the right row only if
    // the table lists that number.
    const auto row = std::lower_bound(kRows.begin(), kRows.end(), number,
                                      [](const CatalogueRow& r, int n) { return r.number < n; });
    // For 17 the search stops at row 18 and the comparison turns that into nullptr, although 17
    // lies in block 0-96. Above 991 it stops at the end, which must be ruled out before the row is
    // read.
    return row != kRows.end() && row->number == number ? &*row : nullptr;
}

} // namespace tandrel
