#pragma once
// A test's second process: the test program run again by a test, with
// --child-role=NAME and the role's arguments, to act as a second workstation
// that the test can kill outright (SIGKILL) at a moment it chooses. A role is
// registered by its test file at start-up; main() runs the role asked for in
// place of the tests, and its result is the process's exit code.

#include <QString>
#include <QStringList>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ChildRole {

using Role = std::function<int(const QStringList& arguments)>;

inline std::map<std::string, Role>& Roles()
{
    static std::map<std::string, Role> roles;
    return roles;
}

inline constexpr const char* kFlag = "--child-role=";

// Registers role `name`; true, for a static's initialiser.
inline bool Register(const char* name, Role role)
{
    Roles()[name] = std::move(role);
    return true;
}

// The command line that runs role `name` with `arguments` in this program.
inline QStringList Arguments(const QString& name, const QStringList& arguments)
{
    return QStringList{QLatin1String(kFlag) + name} + arguments;
}

// Runs the role the command line asks for (the arguments after the flag are
// its own): its exit code; nothing when no role is asked for.
inline std::optional<int> RunIfAsked(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) != 0) continue;
        const auto role = Roles().find(argv[i] + std::strlen(kFlag));
        if (role == Roles().end()) return 2;
        QStringList arguments;
        for (int j = i + 1; j < argc; ++j) arguments << QString::fromLocal8Bit(argv[j]);
        return role->second(arguments);
    }
    return std::nullopt;
}

}  // namespace ChildRole
