#pragma once
// ResourceLines: the line format that our resource texts share (dialog templates, menus,
// accelerators, tool bars). Tokens are separated by blanks; a double-quoted token keeps its
// blanks and knows the escapes \n and \t; a line whose first token is an unquoted "#..." is
// a comment. Each parser reads its text line by line through one of these and reports its
// errors as "line N: what". Not thread-bound; one reader per parse.
#include <string>
#include <utility>
#include <vector>

// A line's tokens: the text and whether it was quoted (a quoted "end" is a text, not a keyword).
using ResourceTokens = std::vector<std::pair<std::string, bool>>;

class ResourceLines {
public:
    // errors may be null: the parse then goes on silently.
    ResourceLines(const std::string& text, std::vector<std::string>* errors);

    // The next line that has tokens and is not a comment; false after the last line. A
    // line with a quote that is never closed is reported and skipped.
    bool Next(ResourceTokens& tokens);
    // Records "line N: what" for the line read last.
    void Error(const std::string& what);

private:
    const std::string& m_text;
    std::vector<std::string>* m_errors;
    size_t m_pos = 0;
    int m_lineNo = 0;
};
