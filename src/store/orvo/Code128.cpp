/*
 * Turns text into a Code 128 module string by looking up each symbol's run widths and expanding
 * them into "1" and "0" modules. Text is first reduced to printable ASCII, so every character
 * gives a value of 0..94 and the lookup in the encoder cannot come back empty. A running weighted
 * sum then yields the check symbol.
 */
#include "orvo/Code128.h"

namespace orvo {

namespace {

// The bar and space widths of the symbol values 0..102 (bar first).
constexpr const char* kWidths[103] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131",
};

const QString kStartB = QStringLiteral("11010010000");
const QString kStop = QStringLiteral("1100011101011");

}  // namespace

QString Code128Patterns(qint64 value)
{
    if (value < 0 || value > 102) return QString();
    QString modules;
    bool bar = true;
    // Widths alternate from a bar: "212222" becomes 11011001100, ending in a space so that the
    // next symbol's bar stays separate.
    for (const char* w = kWidths[value]; *w; ++w) {
        modules += QString(*w - '0', bar ? QLatin1Char('1') : QLatin1Char('0'));
        bar = !bar;
    }
    return modules;
}

QString Code128Text(const QString& text)
{
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        const char16_t u = c.unicode();
        plain += (u >= 32 && u <= 126) ? c : QLatin1Char('?');
    }
    return plain;
}

QString Code128Encode(const QString& text)
{
    const QString plain = Code128Text(text);
    QString modules = kStartB;
    qint64 sum = 104;
    qint64 position = 0;
    for (const QChar c : plain) {
        const qint64 value = c.unicode() - 32;
        modules += Code128Patterns(value);
        // The weight counts from 1: "A" has value 33, so the sum is 104 + 33 = 137 and the check
        // symbol 137 % 103 = 34.
        sum += ++position * value;
    }
    modules += Code128Patterns(sum % 103);
    modules += kStop;
    return modules;
}

}  // namespace orvo
