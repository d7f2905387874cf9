#include "ui/app/Application.h"

#include "data/Data.h"
#include "data/DebugLog.h"
#include "data/ErrorReport.h"
#include "data/MessageBox.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#if defined(__GLIBC__) && defined(__GNUC__) && !defined(BRELLWICK_NO_STACK_CAPTURE)
#define BRELLWICK_STACK_CAPTURE 1
#include <dlfcn.h>
#include <unwind.h>
#endif

namespace {

// ---------------------------------------------------------------- stack capture
//
// C++ exceptions carry no stack. Every throw of the program's own code goes
// through __cxa_throw, so the program wraps it: the return addresses of the
// frames from the throw outwards are noted (only the addresses, no names, so
// that a throw stays cheap), up to the innermost notify() that was running;
// the frames outside it belong to the event loop and are never reported.
// The last few throws of each thread are kept, by their exception object.
// Names are looked up only when a report is made, from the dynamic symbol
// tables: frames of the Qt libraries are always named, the program's own only
// when the executable exports its symbols (linked with -rdynamic).

constexpr int kMaxFrames = 48;
constexpr int kKeptThrows = 8;

struct ThrowRecord {
    const void* Object = nullptr;
    const std::type_info* Type = nullptr;
    int Count = 0;
    std::uintptr_t Frames[kMaxFrames] = {};
};

struct ThreadRecords {
    ThrowRecord Throws[kKeptThrows];
    int Next = 0;
    std::uintptr_t DispatchFrame = 0;  // frame address of the innermost notify(); 0 outside
};

thread_local ThreadRecords tRecords;

// Sets the frame of the notify() running on this thread for its lifetime.
class DispatchScope {
public:
    explicit DispatchScope(std::uintptr_t frame) : previous_(tRecords.DispatchFrame) { tRecords.DispatchFrame = frame; }
    ~DispatchScope() { tRecords.DispatchFrame = previous_; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    std::uintptr_t previous_;
};

#ifdef BRELLWICK_STACK_CAPTURE

struct Walk {
    ThrowRecord* Record;
    std::uintptr_t Limit;
};

_Unwind_Reason_Code CollectFrame(_Unwind_Context* context, void* argument)
{
    auto* walk = static_cast<Walk*>(argument);
    // Frames nearer the bottom of the stack than the running notify() belong to
    // the event loop (the stack grows downwards).
    if (walk->Limit != 0 && _Unwind_GetCFA(context) >= walk->Limit) return _URC_END_OF_STACK;
    if (walk->Record->Count >= kMaxFrames) return _URC_END_OF_STACK;
    walk->Record->Frames[walk->Record->Count++] = _Unwind_GetIP(context);
    return _URC_NO_REASON;
}

void NoteThrow(void* object, std::type_info* type)
{
    ThreadRecords& records = tRecords;
    ThrowRecord& record = records.Throws[records.Next];
    records.Next = (records.Next + 1) % kKeptThrows;
    record.Object = object;
    record.Type = type;
    record.Count = 0;
    Walk walk{&record, records.DispatchFrame};
    _Unwind_Backtrace(&CollectFrame, &walk);
    // The first frames are this routine and the wrapper of __cxa_throw; the
    // report starts with the function that threw.
    void* const wrapper = reinterpret_cast<void*>(&__cxxabiv1::__cxa_throw);
    for (int i = 0; i < record.Count && i < 4; ++i) {
        if (_Unwind_FindEnclosingFunction(reinterpret_cast<void*>(record.Frames[i])) == wrapper) {
            std::copy(record.Frames + i + 1, record.Frames + record.Count, record.Frames);
            record.Count -= i + 1;
            break;
        }
    }
}

#endif

// Qt's own dispatch frames between the handler and notify().
bool DispatchFrameName(const QString& name)
{
    static const char* const kPrefixes[] = {"QApplication::notify(", "QApplicationPrivate::notify_helper(",
                                            "QCoreApplication::notifyInternal2(",
                                            "QCoreApplicationPrivate::sendThroughObjectEventFilters(",
                                            "QApplicationPrivate::sendMouseEvent("};
    for (const char* prefix : kPrefixes) {
        if (name.startsWith(QLatin1String(prefix))) return true;
    }
    return false;
}

QString Demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && readable ? readable.get() : name);
}

QStringList FrameNames(const ThrowRecord& record)
{
    QStringList lines;
#ifdef BRELLWICK_STACK_CAPTURE
    for (int i = 0; i < record.Count; ++i) {
        // The return address points after the call; one byte back lies inside it.
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(record.Frames[i] - 1), &info) == 0 || !info.dli_sname) continue;
        const QString name = Demangled(info.dli_sname);
        if (name.isEmpty() || DispatchFrameName(name)) continue;
        if (name == QLatin1String("main") || name.startsWith(QLatin1String("__libc_start"))) break;
        lines << name;
    }
#else
    Q_UNUSED(record);
#endif
    return lines;
}

const ThrowRecord* FindRecord(const void* object, const std::type_info* type)
{
    const ThreadRecords& records = tRecords;
    for (int n = 1; n <= kKeptThrows; ++n) {
        const ThrowRecord& record = records.Throws[(records.Next - n + kKeptThrows) % kKeptThrows];
        if (!record.Object) continue;
        if (object ? record.Object == object : (type && record.Type && *record.Type == *type)) return &record;
    }
    return nullptr;
}

}  // namespace

#ifdef BRELLWICK_STACK_CAPTURE
namespace __cxxabiv1 {
extern "C" {
// Notes the stack, then throws through the C++ run time's own routine.
void __cxa_throw(void* object, std::type_info* type, void (*destructor)(void*))
{
    using ThrowFunction = void (*)(void*, std::type_info*, void (*)(void*));
    static const auto runtimeThrow = reinterpret_cast<ThrowFunction>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (!runtimeThrow) std::abort();
    NoteThrow(object, type);
    runtimeThrow(object, type, destructor);
    __builtin_unreachable();
}
}
}  // namespace __cxxabiv1
#endif

namespace ErrorReport {

QStringList CapturedStack(const void* thrownObject)
{
    const ThrowRecord* record = FindRecord(thrownObject, nullptr);
    return record ? FrameNames(*record) : QStringList();
}

}  // namespace ErrorReport

BrellwickApplication::BrellwickApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool BrellwickApplication::notify(QObject* receiver, QEvent* event)
{
    DispatchScope scope(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // A failure while reporting leaves this block and goes to Qt, which ends the program.
        ReportCurrentException();
        return false;
    }
}

bool BrellwickApplication::Event_UnhandledException(const QString& className, const QStringList& stackLines)
{
    const QString stack = stackLines.join(QLatin1Char('\n'));
    if (Data::DebugLog) WriteDebugLog(ErrorReport::LogText(className, {}) + stack);
    MessageBox(kIconCaution, QLatin1String(ErrorReport::kMessage), ErrorReport::Explanation(className, {}) + stack,
               QString(), QString(), QString(), 1);
    return true;
}

bool BrellwickApplication::ReportCurrentException()
{
    QString className;
    QStringList stack;
    try {
        throw;
    } catch (const std::exception& error) {
        className = ErrorReport::ClassName(error);
        stack = ErrorReport::CapturedStack(dynamic_cast<const void*>(&error));
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        className = type ? Demangled(type->name()) : QStringLiteral("unknown");
        if (const ThrowRecord* record = FindRecord(nullptr, type)) stack = FrameNames(*record);
    }
    return Event_UnhandledException(className, stack);
}
