/*
 * Lays an in-memory map of unsaved settings over the profile file. The getters look in the map
 * first and then in the file; the writers end in Write, which tries the file at once and puts in
 * the map what did not get through. The first busy lock starts RunWriter on its own thread, which
 * empties the map through a second profile object. m_mutex guards the map and the flags both
 * threads use, and is released around file access and message boxes. FinishWrites ends the
 * session: it lets the map drain for a while, stops the writer and then reports.
 */
#include "SessionProfile.h"

#include "AsciiCase.h"
#include "FileException.h"
#include "InterfaceLanguage.h"
#include "MessageBox.h"
#include "ShiftJis.h"
#include "WholeFile.h"

#include <charconv>
#include <vector>

namespace {

// The first try is made when the write is asked for; it is not repeated.
int NoWait(const std::function<bool()>&)
{
    return kLockTimedOut;
}

}  // namespace

CSessionProfile::CSessionProfile(CIniProfile& file, IMessageBox& messages) : m_file(file), m_messages(messages)
{
    // With no waiting at all, a busy lock comes back from the window's writes as kLockTimedOut,
    // the one error Write answers by queueing the value.
    m_file.SetLockWait(NoWait);
}

CSessionProfile::~CSessionProfile()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so the writer cannot test the flag, miss the notify and then sleep
        // on.
        m_stop = true;
    }
    m_changed.notify_all();
    m_writer.CancelAndWait();
}

CSessionProfile::Key CSessionProfile::KeyOf(std::string_view section, std::string_view key, bool path)
{
    // Lower case on the UTF-8 form: a Shift-JIS trail byte may look like a letter.
    auto lower = [](std::string_view sjis) {
        std::string text = SjisToUtf8(sjis);
        for (char& c : text)
            c = AsciiLower(c);
        return text;
    };
    // "Window Info." and "Size" give {"window info.", "size", false}; the flag keeps a path and a
    // string of the same name as two entries.
    return {lower(section), lower(key), path};
}

// The caller holds m_mutex, and uses the pointer only while holding it, as the writer may erase
// the entry.
const CSessionProfile::Held* CSessionProfile::Find(const Key& key) const
{
    auto it = m_held.find(key);
    return it != m_held.end() ? &it->second : nullptr;
}

// Needs m_mutex held. Refused entries stay in the map but do not count here, so they hold back no
// later write.
bool CSessionProfile::AnyWaiting() const
{
    for (const auto& [key, held] : m_held)
        if (held.waiting)
            return true;
    return false;
}

std::string CSessionProfile::GetString(std::string_view section, std::string_view key, std::string_view def)
{
    {
        std::lock_guard lock(m_mutex);
        if (const Held* held = Find(KeyOf(section, key, false)))
            return held->value;
    }
    return m_file.GetString(section, key, def);
}

int CSessionProfile::GetInt(std::string_view section, std::string_view key, int def)
{
    {
        std::lock_guard lock(m_mutex);
        if (const Held* held = Find(KeyOf(section, key, false))) {
            // Only WriteInt's own digits are kept here.
            int value = 0;
            // A held "12" gives 12; text that does not start with a number leaves the 0, not def.
            std::from_chars(held->value.data(), held->value.data() + held->value.size(), value);
            return value;
        }
    }
    return m_file.GetInt(section, key, def);
}

std::string CSessionProfile::GetPath(std::string_view section, std::string_view key, std::string_view def)
{
    {
        std::lock_guard lock(m_mutex);
        if (const Held* held = Find(KeyOf(section, key, true)))
            return held->value;
    }
    return m_file.GetPath(section, key, def);
}

bool CSessionProfile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    return Write(section, key, value, false);
}

bool CSessionProfile::WriteStrings(std::string_view section, const Entries& entries)
{
    // In one replacement of the file when nothing waits and the lock is free;
    // otherwise each as WriteString keeps it until it can be written.
    bool waiting = false;
    {
        std::lock_guard lock(m_mutex);
        waiting = AnyWaiting();
    }
    if (!waiting && m_file.WriteStrings(section, entries)) {
        std::lock_guard lock(m_mutex);
        // Values refused earlier must go, or they would go on hiding the newer ones in the file.
        for (const auto& [key, value] : entries)
            m_held.erase(KeyOf(section, key, false));
        return true;
    }
    bool written = true;
    // WriteString stands before the &&, so a failed entry does not keep the later ones from being
    // tried.
    for (const auto& [key, value] : entries)
        written = WriteString(section, key, value) && written;
    return written;
}

bool CSessionProfile::WriteInt(std::string_view section, std::string_view key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool CSessionProfile::WritePath(std::string_view section, std::string_view key, std::string_view utf8Path)
{
    return Write(section, key, utf8Path, true);
}

bool CSessionProfile::Write(std::string_view section, std::string_view key, std::string_view value, bool path)
{
    const Key id = KeyOf(section, key, path);
    Held held{std::string(section), std::string(key), std::string(value), true};
    {
        // Behind settings that wait, a new one waits too, so that they reach
        // the file in the order they were made.
        std::lock_guard lock(m_mutex);
        if (AnyWaiting()) {
            m_held[id] = std::move(held);
            m_changed.notify_all();
            return true;
        }
    }
    const bool written = path ? m_file.WritePath(section, key, value) : m_file.WriteString(section, key, value);
    const int err = m_file.LastWriteError();
    std::unique_lock lock(m_mutex);
    if (written) {
        m_held.erase(id);
        return true;
    }
    // After a busy lock the entry waits for the writer; after any other error it is kept for
    // reading alone.
    held.waiting = err == kLockTimedOut;
    m_held[id] = std::move(held);
    if (err == kLockTimedOut) {
        // The writer is started once. Later entries just wake it.
        if (!std::exchange(m_bWriterStarted, true))
            m_writer.Start([this](CJob&) { RunWriter(); });
        m_changed.notify_all();
        return true;
    }
    // The box may stay open for long, and the mutex must be free for the writer and for settings
    // read meanwhile.
    lock.unlock();
    ReportFailure(err);
    return false;
}

void CSessionProfile::RunWriter()
{
    // A profile of its own: the window's is never touched from here.
    CIniProfile file(m_file.Path());
    // Each try blocks for at most about 100 ms, so a stop request is soon noticed, yet a lock held
    // for long does not make the loop spin.
    file.SetLockWait(WaitUpTo(std::chrono::milliseconds(100)));
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || AnyWaiting(); });
        if (m_stop)
            return;
        // Copies, because the map may change while the mutex is released for the disk.
        std::vector<std::pair<Key, Held>> batch;
        for (const auto& [key, held] : m_held)
            if (held.waiting)
                batch.emplace_back(key, held);
        lock.unlock();
        for (const auto& [key, held] : batch) {
            const bool written = std::get<2>(key) ? file.WritePath(held.section, held.key, held.value)
                                                  : file.WriteString(held.section, held.key, held.value);
            const int err = file.LastWriteError();
            if (!written && err == kLockTimedOut)
                break;  // the lock is still held: the rest waits as well
            std::lock_guard relock(m_mutex);
            auto it = m_held.find(key);
            // A value changed meanwhile stays for the next round.
            if (it == m_held.end() || it->second.value != held.value)
                continue;
            if (written) {
                m_held.erase(it);
            } else {
                // No longer waiting, so it is not tried again; the error is left for FinishWrites
                // to report from the window's thread.
                it->second.waiting = false;
                m_writerError = err;
            }
        }
        lock.lock();
        // Wakes FinishWrites, which checks again whether anything still waits.
        m_changed.notify_all();
        if (m_stop)
            return;
    }
}

void CSessionProfile::FinishWrites(std::chrono::milliseconds limit)
{
    int err = 0;
    {
        std::unique_lock lock(m_mutex);
        // Must come before m_stop is set, since the writer leaves at the flag even with entries
        // waiting.
        m_changed.wait_for(lock, limit, [this] { return !AnyWaiting(); });
        if (AnyWaiting())
            err = kLockTimedOut;
        else if (m_writerError != 0)
            err = m_writerError;
        m_stop = true;
    }
    m_changed.notify_all();
    m_writer.CancelAndWait();
    if (err != 0)
        ReportFailure(err);
}

void CSessionProfile::ReportFailure(int err)
{
    if (m_bReported)
        return;
    m_bReported = true;
    // The text depends on m_stop: before the end the setting still applies for the session,
    // afterwards it is lost.
    const std::string_view what = m_stop ? QT_TRANSLATE_NOOP("CSessionProfile",
                                                             "設定ファイル「%1」に書き込めません: %2\n"
                                                             "変更した設定は保存されませんでした。")
                                         : QT_TRANSLATE_NOOP("CSessionProfile",
                                                             "設定ファイル「%1」に書き込めません: %2\n"
                                                             "変更した設定は、このプログラムを終了するまで有効です。");
    m_messages.MessageBox(AfxFormatSjis("CSessionProfile", what,
                                        {Utf8ToSjisLossy(m_file.Path().string()), Utf8ToSjisLossy(JapaneseSystemError(err))}),
                          {}, MB_ICONEXCLAMATION | MB_OK);
}
