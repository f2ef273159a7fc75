/*
 * Reads a resource text line by line and splits each line into tokens, skipping blank and comment
 * lines. Next moves m_pos past each newline and counts lines, so Error always tags the line that
 * Next read last.
 */
#include "platform/ui/ResourceLines.h"

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// False on a quote that is never closed.
bool Split(const std::string& line, ResourceTokens& tokens) {
    tokens.clear();
    size_t i = 0;
    while (true) {
        while (i < line.size() && Blank(line[i]))
            ++i;
        if (i >= line.size())
            return true;
        std::string tok;
        if (line[i] != '"') {
            while (i < line.size() && !Blank(line[i]))
                tok += line[i++];
            tokens.emplace_back(std::move(tok), false);
            continue;
        }
        ++i;
        while (i < line.size() && line[i] != '"') {
            char c = line[i++];
            // A backslash before any other character keeps that character, so \" puts a quote into
            // the text instead of closing it.
            if (c == '\\' && i < line.size()) {
                c = line[i++];
                c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            tok += c;
        }
        if (i >= line.size())
            return false;
        ++i;
        tokens.emplace_back(std::move(tok), true);
    }
}
} // namespace

ResourceLines::ResourceLines(const std::string& text, std::vector<std::string>* errors)
    : m_text(text), m_errors(errors) {}

bool ResourceLines::Next(ResourceTokens& tokens) {
    // Using <= lets a last line without a newline be read; for "a\n" the empty line after it gives
    // no tokens, and m_pos then passes the size.
    while (m_pos <= m_text.size()) {
        size_t eol = m_text.find('\n', m_pos);
        if (eol == std::string::npos)
            eol = m_text.size();
        const std::string line = m_text.substr(m_pos, eol - m_pos);
        m_pos = eol + 1;
        ++m_lineNo;
        if (!Split(line, tokens)) {
            Error("unterminated text");
            continue;
        }
        // An unquoted token always holds at least one character, so indexing it is in range; a
        // quoted "#x" is not a comment.
        if (!tokens.empty() && (tokens[0].second || tokens[0].first[0] != '#'))
            return true;
    }
    tokens.clear();
    return false;
}

void ResourceLines::Error(const std::string& what) {
    if (m_errors)
        m_errors->push_back("line " + std::to_string(m_lineNo) + ": " + what);
}
