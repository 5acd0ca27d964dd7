#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

// One row of a configuration table read with tinyxml2, and the conversions of its attributes that every
// table reader shares.
//
// A table file is UTF-8 XML (a leading byte-order mark is skipped) whose root element, of any name, holds
// one child element per row, of any name, with every field an attribute (names are case-sensitive).
// Numbers are read in the C locale's form whatever the process locale is.
class TableRow {
public:
    // Resolves the bare name through the search paths (an installed update first), parses the file with
    // entities processed and whitespace kept, and calls onRow for each child element of the root in
    // document order. False, with no call at all, when the file is missing or not well-formed XML: the
    // table then stays empty. Nothing is logged.
    static bool forEach(const char* fileName, const std::function<void(const TableRow&)>& onRow);
    // The same for the file at that path, read directly: no search path, no engine service, so any thread
    // may call it.
    static bool forEachInFile(const std::string& path, const std::function<void(const TableRow&)>& onRow);

    explicit TableRow(const tinyxml2::XMLElement& element);

    // The attribute's leading decimal number (blanks, an optional sign, digits up to the first other
    // character: "12abc" reads 12, beyond the range of int its nearest limit) into field. False, and the
    // field keeps its value, when the attribute is missing or does not start with a number.
    bool readInt(const char* name, int& field) const;
    // A number (anything but 0 is true) or the word true or false; otherwise as readInt.
    bool readBool(const char* name, bool& field) const;
    // The attribute's leading real number ("1.5", "-2e3"); otherwise as readInt.
    bool readFloat(const char* name, float& field) const;
    // readInt into 0.
    int getInt(const char* name) const;
    // The attribute's text with entity references replaced; "" when missing.
    std::string getText(const char* name) const;
    // The text of an attribute that becomes part of a resource file name (a picture, a skeleton): "" when
    // missing, and "" with a log line when the name could reach outside the resource folders (absolute,
    // with a "." or ".." component or an empty one, or with a backslash).
    std::string getFileName(const char* name) const;

    const tinyxml2::XMLElement& element() const { return m_element; }

private:
    // The attribute's text, or null when the row has none of that name.
    const char* find(const char* name) const;

    const tinyxml2::XMLElement& m_element;
    // Name and text of each attribute, taken from the element once: a record reads most of a row's
    // attributes by name, and tinyxml2's own lookup would compare every name before it each time.
    std::vector<std::pair<std::string_view, const char*>> m_attributes;
};
