#include "exchange/spreadsheet_cells.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

namespace {

// A decimal number as its significant digits and where they stand: the value is
// 0.DIGITS × 10^exponent. Zero has no digits. Compared digit by digit, so that no
// binary rounding makes two texts the same number.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    friend bool operator==(const Decimal&, const Decimal&) = default;
};

Decimal decimalOf(bool negative, const QString& integer, const QString& fraction, int power)
{
    std::string digits = (integer + fraction).toStdString();
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return {negative, digits, int(integer.size()) - int(first) + power};
}

// Rounded half away from zero to `count` significant digits, as a spreadsheet shows
// a number.
Decimal rounded(Decimal number, size_t count)
{
    if (number.digits.size() <= count)
        return number;
    const bool up = number.digits[count] >= '5';
    number.digits.resize(count);
    if (up) {
        size_t at = count;
        while (at > 0 && number.digits[at - 1] == '9')
            number.digits[--at] = '0';
        if (at == 0) {
            number.digits.insert(0, 1, '1');
            ++number.exponent;
        } else {
            ++number.digits[at - 1];
        }
    }
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
    return number;
}

// A spreadsheet keeps no more significant digits than these.
constexpr size_t KeptDigits = 15;

struct NumberText {
    Decimal value;
    QChar separator; // of its fraction; null when it has none
};

// The numbers a spreadsheet may read in a whole text: digits, a fraction after "." or
// ",", an exponent; and digits in groups of three after "," as one number, as a
// spreadsheet in an English locale reads "1,000".
std::vector<NumberText> numbersIn(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^(-?)(\\d+)(?:([.,])(\\d+))?(?:[eE]([+-]?\\d{1,3}))?$"));
    static const QRegularExpression thousands(QStringLiteral("^(-?)(\\d{1,3}(?:,\\d{3})+)$"));
    std::vector<NumberText> numbers;
    if (const QRegularExpressionMatch match = number.match(text); match.hasMatch()) {
        const QString separator = match.captured(3);
        numbers.push_back(
            {decimalOf(!match.captured(1).isEmpty(), match.captured(2), match.captured(4), match.captured(5).toInt()),
             separator.isEmpty() ? QChar() : separator.front()});
    }
    if (const QRegularExpressionMatch match = thousands.match(text); match.hasMatch())
        numbers.push_back({decimalOf(!match.captured(1).isEmpty(), match.captured(2).remove(QChar(',')), {}, 0), {}});
    return numbers;
}

// A spreadsheet's own forms of a number: without leading zeros or a fraction's
// trailing zeros (7, 1.5, 100000), or with an exponent after a mantissa of as many
// digits as the cell shows (1.00E+05, 1,23456789012346E+019).
bool isNumberFormOf(const QString& cell, const NumberText& original)
{
    static const QRegularExpression plain(QStringLiteral("^(-?)(0|[1-9]\\d*)(?:([.,])(\\d*[1-9]))?$"));
    static const QRegularExpression scientific(QStringLiteral("^(-?)([1-9])(?:([.,])(\\d+))?E([+-]\\d{2,3})$"));
    if (const QRegularExpressionMatch match = plain.match(cell); match.hasMatch()) {
        // A fraction keeps the original's separator: "1,5" for "1.5" is a translator's.
        if (!match.captured(3).isEmpty() && !original.separator.isNull() && match.captured(3) != original.separator)
            return false;
        const Decimal value = decimalOf(!match.captured(1).isEmpty(), match.captured(2), match.captured(4), 0);
        return value == original.value || value == rounded(original.value, KeptDigits);
    }
    if (const QRegularExpressionMatch match = scientific.match(cell); match.hasMatch()) {
        const Decimal value =
            decimalOf(!match.captured(1).isEmpty(), match.captured(2), match.captured(4), match.captured(5).toInt());
        return value == rounded(original.value, size_t(1 + match.captured(4).size()));
    }
    return false;
}

// A day and a month in an order that the text does not tell, and a year where it
// names one.
struct DateText {
    int first = 0;
    int second = 0;
    std::optional<int> year;
};

bool plausibleDate(const DateText& date)
{
    return date.first >= 1 && date.second >= 1 && date.first <= 31 && date.second <= 31 &&
           std::min(date.first, date.second) <= 12;
}

// A whole text that a spreadsheet may read as a date: a day and a month in either
// order with a year or without ("1/2", "1.2.", "01.02.26"), or a year, a month and a
// day ("2026-02-01").
std::optional<DateText> dateIn(const QString& text)
{
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression yearLast(
        QStringLiteral("^(\\d{1,2})([./-])(\\d{1,2})(?:\\2(\\d{2}|\\d{4}))?\\.?$"));
    DateText date;
    if (const QRegularExpressionMatch match = yearFirst.match(text); match.hasMatch()) {
        date = {match.captured(2).toInt(), match.captured(3).toInt(), match.captured(1).toInt()};
    } else if (const QRegularExpressionMatch match = yearLast.match(text); match.hasMatch()) {
        date = {match.captured(1).toInt(), match.captured(3).toInt(), std::nullopt};
        if (!match.captured(4).isEmpty())
            date.year = match.captured(4).toInt();
    } else {
        return std::nullopt;
    }
    return plausibleDate(date) ? std::optional(date) : std::nullopt;
}

// The forms a spreadsheet writes a date in, always with a year, perhaps with the
// midnight of a date and time: 01.02.2026, 01/02/26, 2026-02-01, 2-Jan-26.
std::optional<DateText> spreadsheetDateIn(const QString& cell)
{
    static const QString time = QStringLiteral("(?: \\d{1,2}:\\d{2}(?::\\d{2})?(?: [AP]M)?)?$");
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})") + time);
    static const QRegularExpression yearLast(QStringLiteral("^(\\d{1,2})([./-])(\\d{1,2})\\2(\\d{2}|\\d{4})") + time);
    static const QRegularExpression monthName(
        QStringLiteral("^(\\d{1,2})[- ](Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)(?:[- ](\\d{2}|\\d{4}))?$"));
    if (const QRegularExpressionMatch match = yearFirst.match(cell); match.hasMatch())
        return DateText{match.captured(2).toInt(), match.captured(3).toInt(), match.captured(1).toInt()};
    if (const QRegularExpressionMatch match = yearLast.match(cell); match.hasMatch())
        return DateText{match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt()};
    if (const QRegularExpressionMatch match = monthName.match(cell); match.hasMatch()) {
        static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        DateText date{match.captured(1).toInt(), int(months.indexOf(match.captured(2))) + 1, std::nullopt};
        if (!match.captured(3).isEmpty())
            date.year = match.captured(3).toInt();
        return date;
    }
    return std::nullopt;
}

bool sameYear(int a, int b)
{
    return a < 100 || b < 100 ? a % 100 == b % 100 : a == b;
}

bool isDateFormOf(const QString& cell, const DateText& original)
{
    const std::optional<DateText> date = spreadsheetDateIn(cell);
    if (!date)
        return false;
    const bool samePair = (date->first == original.first && date->second == original.second) ||
                          (date->first == original.second && date->second == original.first);
    if (!samePair)
        return false;
    return !original.year || !date->year || sameYear(*original.year, *date->year);
}

// Hours and minutes, with seconds or without, as a whole text: "12:30".
struct TimeText {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

std::optional<TimeText> timeIn(const QString& text, bool spreadsheetForm)
{
    static const QRegularExpression written(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    static const QRegularExpression shown(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?(?: ([AP]M))?$"));
    const QRegularExpressionMatch match = (spreadsheetForm ? shown : written).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    TimeText time{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
    if (!match.captured(4).isEmpty())
        time.hours = time.hours % 12 + (match.captured(4) == QStringLiteral("PM") ? 12 : 0);
    if (time.hours > 23 || time.minutes > 59 || time.seconds > 59)
        return std::nullopt;
    return time;
}

bool isTimeFormOf(const QString& cell, const TimeText& original)
{
    const std::optional<TimeText> time = timeIn(cell, true);
    return time && time->hours == original.hours && time->minutes == original.minutes &&
           time->seconds == original.seconds;
}

} // namespace

bool mayBeSpreadsheetValue(const QString& cell)
{
    const QString trimmed = cell.trimmed();
    return !trimmed.isEmpty() && (trimmed.front().isDigit() || QStringLiteral("-#E").contains(trimmed.front()));
}

bool isSpreadsheetError(const QString& cell)
{
    static const QRegularExpression errorValue(
        QStringLiteral("^(Err:\\d{3}|#NAME\\?|#VALUE!|#REF!|#DIV/0!|#N/A|#NUM!|#NULL!|#SPILL!|#CALC!|#FIELD!|"
                       "#BLOCKED!|#CONNECT!|#BUSY!|#UNKNOWN!|#GETTING_DATA|#ERROR!)$"));
    return errorValue.match(cell.trimmed()).hasMatch();
}

bool isSpreadsheetFormOf(const QString& cell, const QString& original)
{
    if (cell == original)
        return false;
    for (const NumberText& number : numbersIn(original)) {
        if (isNumberFormOf(cell, number))
            return true;
    }
    if (const std::optional<DateText> date = dateIn(original); date && isDateFormOf(cell, *date))
        return true;
    const std::optional<TimeText> time = timeIn(original, false);
    return time && isTimeFormOf(cell, *time);
}

} // namespace velmora
