// Texts that a program started with them must receive as they are: option look-alikes, shell
// syntax, quotes, line breaks, desktop-entry field codes. None holds a slash or a NUL, so
// each one is also a valid file name.
#pragma once

#include <string>
#include <vector>

namespace brumeta::test {

inline const std::vector<std::string>& argument_corpus() {
    static const std::vector<std::string> corpus{
        "-x",
        "--help",
        "--version",
        "-",
        "--",
        "-rf ~",
        "--output=~",
        "rc.confirmation=on",
        "line one\nline two",
        "\n-after a line break",
        "trailing line break\n",
        "tab\tseparated",
        "\"double\" quotes",
        "'single' quotes",
        "it's",
        "`id`",
        "$(touch pwned)",
        "${HOME} $HOME",
        "; touch pwned ;",
        "a | b && c > d < e",
        "*?[glob]",
        "back\\slash\\",
        "%f %u %U %F %%",
        "#comment",
        "~",
        "é ünï 😀",
    };
    return corpus;
}

} // namespace brumeta::test
