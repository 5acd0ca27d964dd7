#include "Classes/base/RxmlDoc.h"

#include <exception>

#include "Classes/base/TextUtils.h"
#include "engine/files/GxFileUtils.h"

RxmlDoc::RxmlDoc(const char* fileName) {
    m_text.reset(gx::GxFileUtils::sharedFileUtils()->getFileText(fileName, &m_size));
    if (!m_text) {
        return;
    }
    m_document = std::make_unique<rapidxml::xml_document<char>>();
    // The game throws no exceptions past this point: a parse error only makes the file unusable.
    try {
        m_document->parse<rapidxml::parse_default>(reinterpret_cast<char*>(m_text.get()));
    } catch (const std::exception&) {
        m_document.reset();
        return;
    }
    // An empty file parses without error, but a reader needs its root.
    m_loaded = m_document->first_node() != nullptr;
}

RxmlDoc::Node* RxmlDoc::getRoot() const {
    return m_loaded ? m_document->first_node() : nullptr;
}

RxmlDoc::Attribute* RxmlDoc::getAttribute(const Node* node, const char* name) {
    return node ? node->first_attribute(name) : nullptr;
}

RxmlDoc::Node* RxmlDoc::getChildAt(const Node* parent, unsigned int index) {
    Node* child = parent ? parent->first_node() : nullptr;
    for (; child && index > 0; --index) {
        child = child->next_sibling();
    }
    return child;
}

int RxmlDoc::getIntAttribute(const Node* node, const char* name) {
    const Attribute* attribute = getAttribute(node, name);
    return attribute ? stringToInt(attribute->value()) : 0;
}

double RxmlDoc::getDoubleAttribute(const Node* node, const char* name) {
    const Attribute* attribute = getAttribute(node, name);
    return attribute ? stringToDouble(attribute->value()) : 0.0;
}

std::string RxmlDoc::getTextAttribute(const Node* node, const char* name) {
    const Attribute* attribute = getAttribute(node, name);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}
