#pragma once

#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/GxTempDir.h"

namespace gx::test {

// For its lifetime the process runs in a locale whose numbers read and write "1,5" and "1.234.567"
// (C and C++ alike); the C side is compiled from tests/fixtures/locales/gx_comma by localedef into a
// folder of its own;
// the previous locale and LOCPATH come back at the end. Check active() before relying on it.
class GxCommaLocale {
public:
    GxCommaLocale() : m_previous(std::locale()) {
        if (const char* path = std::getenv("LOCPATH")) {
            m_previousPath = path;
        }
        const std::string source = std::string(GX_FIXTURES_DIR) + "/locales/gx_comma";
        const std::string command =
            "localedef -c -i '" + source + "' '" + m_folder.path() + "gx_comma' >/dev/null 2>&1";
        // localedef warns about the categories the source leaves out and exits with 1 for that alone.
        const int status = std::system(command.c_str());
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
            return;
        }
        ::setenv("LOCPATH", m_folder.path().c_str(), 1);
        // The C++ side gets the same punctuation through a facet: a named std::locale would go through
        // newlocale, which leaks its search path when LOCPATH is set.
        std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation()));
        if (!std::setlocale(LC_ALL, "gx_comma")) {
            return;
        }
        char written[16];
        std::snprintf(written, sizeof(written), "%.1f", 1.5);
        std::ostringstream streamed;
        streamed << 1.5;
        m_active = std::string(written) == "1,5" && streamed.str() == "1,5";
    }
    ~GxCommaLocale() {
        std::locale::global(m_previous);
        std::setlocale(LC_ALL, m_previous.name() == "*" ? "C" : m_previous.name().c_str());
        if (m_previousPath) {
            ::setenv("LOCPATH", m_previousPath->c_str(), 1);
        } else {
            ::unsetenv("LOCPATH");
        }
    }
    GxCommaLocale(const GxCommaLocale&) = delete;
    GxCommaLocale& operator=(const GxCommaLocale&) = delete;

    bool active() const { return m_active; }

private:
    struct CommaPunctuation : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    GxTempDir m_folder;
    std::locale m_previous;
    std::optional<std::string> m_previousPath;
    bool m_active = false;
};

}  // namespace gx::test
