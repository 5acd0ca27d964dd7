#pragma once

#include <rapidxml/rapidxml.hpp>

#include <map>
#include <memory>
#include <string>

// One XML file read whole and parsed in place with rapidxml: the reader of "globalConfig.xml" and of the
// small tables the battle, quest, event and loading screens use. A reader makes one on the stack, checks
// isLoaded, visits the root's children and lets it go.
//
// The name is resolved through the search paths, so an installed update replaces the shipped file. A
// missing file, malformed XML (rapidxml's parse errors are caught here, text after the root included) or
// a file without a root element leaves the document not loaded and without a root. A leading UTF-8 byte-order
// mark is skipped. rapidxml recurses once per level of elements, so a document nested deeper than
// kMaxDepth (the tables need two) is refused before it is parsed: such a file, arriving in an update
// package, would otherwise overflow the stack at every start.
class RxmlDoc {
public:
    using Node = rapidxml::xml_node<char>;
    using Attribute = rapidxml::xml_attribute<char>;

    static constexpr size_t kMaxDepth = 64;

    // The deepest nesting of elements in the NUL-terminated text as rapidxml would parse it; stops
    // counting past limit.
    static size_t elementDepth(const char* text, size_t limit);

    explicit RxmlDoc(const char* fileName);
    ~RxmlDoc() = default;
    RxmlDoc(const RxmlDoc&) = delete;
    RxmlDoc& operator=(const RxmlDoc&) = delete;

    bool isLoaded() const { return m_loaded; }
    // The first top-level element; null unless loaded.
    Node* getRoot() const;

    // The node's first attribute of exactly that name; null for a null node or when there is none.
    static Attribute* getAttribute(const Node* node, const char* name);
    // The parent's child at index, its first child being 0; null when it has no more than index children.
    static Node* getChildAt(const Node* parent, unsigned int index);

    // The attribute's value converted as every reader of these files converts it: the leading number
    // (0 when it is missing or does not start with one) or the text with its entities replaced ("" when
    // missing).
    static int getIntAttribute(const Node* node, const char* name);
    static double getDoubleAttribute(const Node* node, const char* name);
    static std::string getTextAttribute(const Node* node, const char* name);

    // The rows of a table keyed by one integer attribute: read(row) of every element child of the root, in
    // document order, stored under the row's idAttribute. A row without that attribute is skipped, and
    // of two rows with one id the first stays. Nothing is read unless loaded.
    template <class Record, class Read>
    void readRowsById(const char* idAttribute, std::map<int, Record>& records, Read read) const {
        for (const Node* row = getRoot() ? getRoot()->first_node() : nullptr; row;
             row = row->next_sibling()) {
            if (row->type() == rapidxml::node_element && getAttribute(row, idAttribute)) {
                records.try_emplace(getIntAttribute(row, idAttribute), read(row));
            }
        }
    }

private:
    // Declared before the document, which points into it, so the document goes first.
    std::unique_ptr<unsigned char[]> m_text;
    std::unique_ptr<rapidxml::xml_document<char>> m_document;
    unsigned long m_size = 0;
    bool m_loaded = false;
};
