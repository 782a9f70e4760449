#pragma once

#include <chrono>
#include <dbus/dbus.h>
#include <functional>
#include <optional>
#include <string>

// Keeps an icon registered with the desktop's org.kde.StatusNotifierWatcher: registers when
// the watcher is there at start, and again each time a watcher takes the name (a panel that
// starts after the program, or one that restarts), as seen from NameOwnerChanged. A refused
// registration is tried again a moment later, for as long as that watcher owns the name: a
// restarted watcher may own its name well before it has exported its object, the more so on a
// busy machine. The first few tries come quickly, the rest once a second. The icon stays
// exported in between, so a host that appears finds it whole.
//
// A watcher is no host: it may have been started by some other program while the panel shows
// only an XEmbed tray. Whether a host is registered with it is asked after each registration,
// whenever the watcher says a host came or went, and whenever a bus name vanishes (some
// watchers drop a host that has gone without a word), then once more a moment later; IsShown says
// that the item is both registered and seen by a host, and the change callback runs whenever that
// answer changes.
class CWatcherRegistration {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kRetries = 5;
    static constexpr int kRetryDelayMs = 200;
    static constexpr int kSlowRetryDelayMs = 1000;

    // beforeRegister runs right before each registration is sent, when what hosts will read
    // first can still be brought up to date.
    CWatcherRegistration(std::string service, std::function<void()> beforeRegister,
                         std::function<void()> onChange)
        : m_service(std::move(service)), m_beforeRegister(std::move(beforeRegister)),
          m_onChange(std::move(onChange)) {}
    ~CWatcherRegistration();
    CWatcherRegistration(const CWatcherRegistration&) = delete;
    CWatcherRegistration& operator=(const CWatcherRegistration&) = delete;

    bool Start(DBusConnection* connection);
    bool IsRegistered() const { return m_registered; }
    bool WatcherPresent() const { return m_present; }
    bool HostRegistered() const { return m_hostRegistered; }
    bool IsShown() const { return m_registered && m_hostRegistered; }
    // No call to the watcher is waiting for its answer.
    bool Settled() const { return m_pending == nullptr && m_hostQuery == nullptr; }
    // Milliseconds until a registration is to be tried again or the host asked about again,
    // or -1 when neither is.
    int RetryInMs() const;
    void RetryIfDue();

private:
    static DBusHandlerResult OnSignal(DBusConnection* connection, DBusMessage* message, void* self);
    static void OnReply(DBusPendingCall* call, void* self);
    static void OnHostReply(DBusPendingCall* call, void* self);
    void Register();
    void AskForHost();
    void WatcherChanged(bool present);
    void NameVanished();
    void Changed(bool registered, bool hostRegistered);
    static void Drop(DBusPendingCall*& call);

    std::string m_service;
    std::function<void()> m_beforeRegister;
    std::function<void()> m_onChange;
    DBusConnection* m_connection = nullptr;
    DBusPendingCall* m_pending = nullptr;
    DBusPendingCall* m_hostQuery = nullptr;
    bool m_filterAdded = false;
    bool m_present = false;
    bool m_registered = false;
    bool m_hostRegistered = false;
    int m_failures = 0;
    std::optional<Clock::time_point> m_retryAt;
    std::optional<Clock::time_point> m_askAgainAt;
};
