// The arguments of one subcommand: "--name value" (or "--name=value") options
// from a fixed list, and positional arguments. It knows nothing of their meaning
// beyond turning numbers into integers; any misuse throws CUsageError.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A mistake on the command line or in the environment that keeps a subcommand
// from running; the tool prints its text as one line and exits with status 2.
class CUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CCliArgs {
public:
    // options: the names (without "--") of the options this subcommand takes
    // with a value; flags: those it takes without one. "--" ends the options.
    CCliArgs(std::span<const std::string> args, std::initializer_list<std::string_view> options,
             std::initializer_list<std::string_view> flags = {});

    std::optional<std::string> Option(std::string_view name) const;
    bool Flag(std::string_view name) const;
    // The option as an integer from lo to hi; absent when the option is.
    std::optional<long> IntOption(std::string_view name, long lo, long hi) const;
    // Which one of names is given; a CUsageError when none or several are.
    std::string_view OneOf(std::initializer_list<std::string_view> names) const;
    std::string_view OneOf(std::span<const std::string_view> names) const;

    // Exactly count positional arguments, or a CUsageError naming them.
    const std::vector<std::string>& Positionals(std::size_t count, std::string_view names) const;

private:
    std::vector<std::pair<std::string, std::string>> m_options;
    std::vector<std::string> m_positionals;
    std::vector<std::string> m_flags;
};
