#pragma once

#include <dbus/dbus.h>
#include <functional>
#include <string>
#include <vector>

// The two standard interfaces every exported object of ours answers besides its own.
namespace sni {

// Answers org.freedesktop.DBus.Properties Get and GetAll for interfaceName, whose properties
// are names; appendVariant writes one property as a variant. Set is refused: every property
// is read-only. Returns false when message is no Properties call at all.
bool AnswerPropertiesCall(
    DBusConnection* connection, DBusMessage* message, const char* interfaceName,
    const std::vector<std::string>& names,
    const std::function<void(DBusMessageIter*, const std::string&)>& appendVariant);

// Answers org.freedesktop.DBus.Introspectable.Introspect with xml; false for other messages.
bool AnswerIntrospect(DBusConnection* connection, DBusMessage* message, const char* xml);

} // namespace sni
