/*
 * Splits a subcommand's arguments into options with a value, flags and positionals, and answers
 * queries about them. The constructor refuses unknown and repeated names, so each later lookup has
 * at most one match. Numeric ranges, exclusive choices and the count of positionals are checked
 * only when a subcommand calls the method for them.
 */
#include "CliArgs.h"

#include <algorithm>
#include <charconv>

CCliArgs::CCliArgs(std::span<const std::string> args, std::initializer_list<std::string_view> options,
                   std::initializer_list<std::string_view> flags)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A size of 2 means the argument is "--" itself. The first one ends the options and is
        // dropped; a later one is kept as a positional, as is anything with a single dash.
        if (optionsEnded || !arg.starts_with("--") || arg.size() == 2) {
            if (arg == "--" && !optionsEnded)
                optionsEnded = true;
            else
                m_positionals.push_back(arg);
            continue;
        }
        const std::size_t eq = arg.find('=');
        // For "--data=x" the sign is at 6, so four characters from 2 give "data". Only the first
        // "=" splits, so a value may contain more of them.
        std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
            if (eq != std::string::npos)
                throw CUsageError("option --" + name + " takes no value");
            if (Flag(name))
                throw CUsageError("option --" + name + " is given twice");
            m_flags.push_back(std::move(name));
            continue;
        }
        if (std::find(options.begin(), options.end(), name) == options.end())
            throw CUsageError("unknown option --" + name);
        std::string value;
        // "--data=" gives an empty value. In the other form the next argument is taken whatever it
        // looks like, even if it starts with "--", and ++i keeps the loop from reading it again.
        if (eq != std::string::npos)
            value = arg.substr(eq + 1);
        else if (i + 1 < args.size())
            value = args[++i];
        else
            throw CUsageError("option --" + name + " needs a value");
        if (Option(name))
            throw CUsageError("option --" + name + " is given twice");
        m_options.emplace_back(std::move(name), std::move(value));
    }
}

std::optional<std::string> CCliArgs::Option(std::string_view name) const
{
    for (const auto& [n, value] : m_options)
        if (n == name)
            return value;
    return std::nullopt;
}

bool CCliArgs::Flag(std::string_view name) const
{
    return std::find(m_flags.begin(), m_flags.end(), name) != m_flags.end();
}

std::optional<long> CCliArgs::IntOption(std::string_view name, long lo, long hi) const
{
    const std::optional<std::string> text = Option(name);
    if (!text)
        return std::nullopt;
    long value = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    // std::from_chars accepts no leading plus sign, so it is skipped here.
    if (first != last && *first == '+')
        ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    // The end test refuses "12x", where parsing stops at the x; a number too large for long is
    // caught through ec.
    if (ec != std::errc() || end != last || first == last || value < lo || value > hi)
        throw CUsageError("--" + std::string(name) + " must be an integer from " + std::to_string(lo) +
                          " to " + std::to_string(hi) + ", not \"" + *text + "\"");
    return value;
}

std::string_view CCliArgs::OneOf(std::initializer_list<std::string_view> names) const
{
    return OneOf(std::span<const std::string_view>(names.begin(), names.size()));
}

// The result views the characters behind names, not this object, so the caller must keep those
// strings alive while using it.
std::string_view CCliArgs::OneOf(std::span<const std::string_view> names) const
{
    std::string_view found;
    int present = 0;
    std::string list;
    for (const std::string_view name : names) {
        list += (list.empty() ? "--" : ", --") + std::string(name);
        if (Option(name)) {
            found = name;
            ++present;
        }
    }
    if (present != 1)
        throw CUsageError("give exactly one of " + list);
    return found;
}

const std::vector<std::string>& CCliArgs::Positionals(std::size_t count, std::string_view names) const
{
    // With a count of 0 the caller's names may be empty, so the message quotes the first stray
    // argument instead.
    if (m_positionals.size() > count && count == 0)
        throw CUsageError("unexpected argument \"" + m_positionals[0] + "\"");
    if (m_positionals.size() != count)
        throw CUsageError("expected " + std::string(names));
    return m_positionals;
}
