/*
 * Turns encoded stack frames into readable signatures and builds the texts of an error report from
 * them. A frame is cut at its percent signs into name, result codes and parameter codes; both code
 * strings run through one small state machine, and marker characters in the name then decide how
 * the parameters are decorated. Unusable frames become empty strings, which the list step filters
 * out. Nothing that one call reads is kept for the next.
 */
#include "data/ErrorReport.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace ErrorReport {

namespace {

// Limits the digits to ASCII, since isDigit also accepts those of other scripts; anything else
// counts as 0.
int DigitValue(QChar c) { return c.isDigit() && c.unicode() < 128 ? c.unicode() - '0' : 0; }

}  // namespace

// Reads one character at a time; a code that needs more input switches the state, and what follows
// completes it. The digit after i or u is a size in bytes, so "i4s" gives int32 and string.
QStringList DemangleTypes(const QString& codes)
{
    enum class State { General, Int, UInt, Object, Float, Array };
    State state = State::General;
    QStringList types;
    QString className;
    // Array and byref marks come before the type they belong to, so each stores the index the next
    // type will get.
    std::vector<std::pair<qsizetype, int>> arrays;  // position, dimensions
    std::vector<qsizetype> byRef;

    for (const QChar c : codes) {
        switch (state) {
        case State::General:
            switch (c.unicode()) {
            case 'b': types << QStringLiteral("boolean"); break;
            case 's': types << QStringLiteral("string"); break;
            case 'c': types << QStringLiteral("color"); break;
            case 'i': state = State::Int; break;
            case 'u': state = State::UInt; break;
            case 'o': state = State::Object; break;
            case 'f': state = State::Float; break;
            case 'A': state = State::Array; break;
            case '&': byRef.push_back(types.size()); break;
            default: break;
            }
            break;
        case State::Int:
        case State::UInt:
            types << (state == State::Int ? QStringLiteral("int") : QStringLiteral("uint")) +
                         QString::number(8 * DigitValue(c));
            state = State::General;
            break;
        case State::Float:
            // Any other size adds no type at all.
            if (c == QLatin1Char('4')) types << QStringLiteral("single");
            else if (c == QLatin1Char('8')) types << QStringLiteral("double");
            state = State::General;
            break;
        case State::Array:
            arrays.emplace_back(types.size(), DigitValue(c));
            state = State::General;
            break;
        case State::Object:
            if (c == QLatin1Char('>')) {
                types << className;
                className.clear();
                state = State::General;
            } else if (c != QLatin1Char('<')) {
                className += c;
            }
            break;
        }
    }

    // Applied once all types are known: "A2i4" stores index 0 with 2 dimensions and gives
    // "int32(,)", one comma fewer than dimensions. A mark with no type after it points past the
    // end and is skipped.
    for (const auto& [position, dimensions] : arrays) {
        if (position < types.size())
            types[position] += QLatin1Char('(') + QString(std::max(0, dimensions - 1), QLatin1Char(',')) +
                               QLatin1Char(')');
    }
    for (const qsizetype position : byRef) {
        if (position < types.size()) types[position].prepend(QStringLiteral("byref "));
    }
    return types;
}

QString DemangleFrame(const QString& frame)
{
    static const QStringList kDropped{QStringLiteral("_NewAppInstance"), QStringLiteral("_Main"),
                                      QStringLiteral("% main"), QLatin1String(kRegistrationFrame),
                                      QLatin1String(kRunLoopFrame)};
    if (kDropped.contains(frame)) return QString();

    const QStringList parts = frame.split(QLatin1Char('%'));
    // Name, result and parameters need two percent signs, even when the codes between them are
    // empty.
    if (parts.size() < 3) return QString();

    QString name = parts[0];
    QString result;
    if (!parts[1].isEmpty()) {
        const QStringList resultTypes = DemangleTypes(parts[1]);
        if (!resultTypes.isEmpty()) result = resultTypes.last();
    }
    QStringList params = DemangleTypes(parts[2]);

    // With a $ the first parameter is the extended object and is kept; otherwise a first parameter
    // equal to the name's part before the dot is dropped. So "Window1.Move%b%o<Window1>i4" becomes
    // "Function Window1.Move( int32 ) as boolean".
    if (name.contains(QLatin1Char('$'))) {
        if (!params.isEmpty()) params.first().prepend(QStringLiteral("extends "));
        name.remove(QLatin1Char('$'));
    } else if (!params.isEmpty() && name.section(QLatin1Char('.'), 0, 0) == params.first()) {
        params.removeFirst();  // the object the method was called on
    }
    // Must follow the step above: once the receiver is dropped, it cannot be labelled as the
    // assigned value.
    if (name.contains(QLatin1Char('='))) {
        if (!params.isEmpty()) params.last().prepend(QStringLiteral("assigns "));
        name.remove(QLatin1Char('='));
    }
    if (name.contains(QLatin1Char('*'))) {
        if (!params.isEmpty()) params.last().prepend(QStringLiteral("paramarray "));
        name.remove(QLatin1Char('*'));
    }
    QString kind;
    if (name.contains(QLatin1Char('#'))) {
        kind = QStringLiteral("Event");
        name.remove(QLatin1Char('#'));
    } else {
        kind = result.isEmpty() ? QStringLiteral("Sub") : QStringLiteral("Function");
    }

    QString line = kind + QLatin1Char(' ') + name;
    line += params.isEmpty() ? QStringLiteral("()") : QStringLiteral("( ") + params.join(QStringLiteral(", ")) +
                                                          QStringLiteral(" )");
    if (!result.isEmpty()) line += QStringLiteral(" as ") + result;
    return line;
}

QStringList StackDemangle(const QStringList& frames)
{
    QStringList lines;
    for (const QString& frame : frames) {
        const QString line = DemangleFrame(frame);
        if (!line.isEmpty()) lines << line;
    }
    return lines;
}

QString StackText(const QStringList& frames) { return StackDemangle(frames).join(QLatin1Char('\n')); }

QString Explanation(const QString& className, const QStringList& frames)
{
    return QLatin1String(kFirstLine) + QStringLiteral("\n\n") + className + QLatin1Char('\n') + StackText(frames);
}

QString LogText(const QString& className, const QStringList& frames)
{
    return className + QLatin1Char('\n') + StackText(frames);
}

QString ClassName(const std::exception& error)
{
    // On a reference to a polymorphic class typeid yields the object's own type, not
    // std::exception.
    const char* mangled = typeid(error).name();
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter; when it fails, the mangled
    // name is returned instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
}

}  // namespace ErrorReport
