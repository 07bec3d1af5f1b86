// zenkora-cli: the database builder and the document's operations on the
// command line. Names on the command line and in the output are UTF-8.
#include "CliArgs.h"
#include "CliCommand.h"
#include "FileException.h"
#include "WholeFile.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <exception>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::array kCommands{
    &kMkdbCommand, &kPedigreeCommand, &kFindCommand, &kCrossesCommand, &kOffspringCommand, &kReportCommand, &kRelationCommand,
    &kCoiCommand, &kMatingCommand, &kPlanCommand, &kLineCommand, &kFamilyCommand, &kDumpCommand, &kCheckCommand,
    &kExportCommand, &kCarriersCommand, &kPopulationCommand, &kKinshipCommand,
    &kGridCommand,
#ifdef ZENKORA_CLI_CHART
    &kChartCommand,
#endif
};

void PrintHelp(std::ostream& out, const CliCommand* only = nullptr)
{
    if (!only)
        out << "usage: zenkora-cli SUBCOMMAND [OPTIONS]\n"
               "       zenkora-cli --help | --version\n\n"
               "Without --data (or --out for report) the folders of the profile are used;\n"
               "the profile itself is never written. C is the category: 0 stallion,\n"
               "1 broodmare, 2 active horse. Fields are separated by one tab. Exit status:\n"
               "0 done; 1 no exact match, mkdb found errors, dump left horses out, export\n"
               "met a horse that is its own ancestor or check found faults; 2 a wrong\n"
               "command line, missing or unreadable data files, a record file without a\n"
               "whole record, a report or chart that cannot be written or standard output\n"
               "that cannot be written. Record numbers are those that --number takes.\n\n";
    for (const CliCommand* command : kCommands) {
        if (only && command != only)
            continue;
        out << "zenkora-cli " << command->usage << '\n' << command->description << "\n\n";
    }
}

// Gives failures one form and one status. The where text is either empty or a blank and the
// subcommand name, which makes for example "zenkora-cli coi: reason".
int Fail(const std::string& where, const std::string& message)
{
    std::cerr << "zenkora-cli" << where << ": " << message << '\n';
    return 2;
}

// Standard output written straight to descriptor 1, keeping the reason of
// the first write that failed: on a full disk or /dev/full the stream only
// goes bad, and the reason is gone by the time the command ends.
class CStandardOutput : public std::streambuf {
public:
    CStandardOutput() { setp(m_buffer.data(), m_buffer.data() + m_buffer.size()); }
    ~CStandardOutput() override { sync(); }

    // 0, or the errno of the first write that failed.
    int Error() const { return m_error; }

protected:
    int_type overflow(int_type c) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain()
    {
        const char* at = pbase();
        while (m_error == 0 && at < pptr()) {
            const ssize_t written = ::write(STDOUT_FILENO, at, static_cast<std::size_t>(pptr() - at));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                m_error = written < 0 ? errno : EIO;
            else
                at += written;
        }
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return m_error == 0;
    }

    std::array<char, 64 * 1024> m_buffer{};
    int m_error = 0;
};

// What a command printed must have reached its file: a message naming the
// reason and status 2 otherwise.
int FinishOutput(const CStandardOutput& output, const std::string& where, int status)
{
    std::cout.flush();
    if (output.Error() == 0 && std::cout.good())
        return status;
    return Fail(where, "cannot write standard output: " +
                           FileErrorText(output.Error() != 0 ? output.Error() : EIO));
}

int RunCommand(const CStandardOutput& output, const std::vector<std::string>& args)
{
    if (args.empty()) {
        PrintHelp(std::cerr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(std::cout);
        return FinishOutput(output, "", 0);
    }
    if (args[0] == "--version") {
        std::cout << "zenkora-cli " ZENKORA_VERSION "\n";
        return FinishOutput(output, "", 0);
    }
    for (const CliCommand* command : kCommands) {
        if (args[0] != command->name)
            continue;
        const std::span<const std::string> rest(args.begin() + 1, args.end());
        const std::string where = " " + std::string(command->name);
        for (const std::string& arg : rest) {
            if (arg == "--")
                break;
            if (arg == "--help" || arg == "-h") {
                PrintHelp(std::cout, command);
                return FinishOutput(output, where, 0);
            }
        }
        int status = 2;
        try {
            status = command->run(rest);
        } catch (const CUsageError& e) {
            status = Fail(where, e.what());
        } catch (const CFileException& e) {
            status = Fail(where, e.m_strFileName + ": " + e.m_strReason);
        } catch (const std::exception& e) {
            status = Fail(where, e.what());
        }
        return FinishOutput(output, where, status);
    }
    return Fail("", "unknown subcommand \"" + args[0] + "\" (see zenkora-cli --help)");
}

}  // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG, which is reported
    // as a full disk is, instead of the signal ending the tool mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    CStandardOutput output;
    std::streambuf* const console = std::cout.rdbuf(&output);
    const int status = RunCommand(output, std::vector<std::string>(argv + 1, argv + argc));
    std::cout.rdbuf(console);
    return status;
}
