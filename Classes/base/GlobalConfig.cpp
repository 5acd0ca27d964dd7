/*
 * Copies the settings file's key and value texts into a map through a temporary RxmlDoc; later
 * lookups read only that map, and numbers are converted anew on each request.
 */
#include "Classes/base/GlobalConfig.h"

#include "Classes/base/RxmlDoc.h"
#include "Classes/base/TextUtils.h"

void GlobalConfig::load() {
    RxmlDoc document("globalConfig.xml");
    if (!document.isLoaded()) {
        return;
    }
    for (const RxmlDoc::Node* row = document.getRoot()->first_node(); row; row = row->next_sibling()) {
        const RxmlDoc::Attribute* key = RxmlDoc::getAttribute(row, "key");
        const RxmlDoc::Attribute* value = RxmlDoc::getAttribute(row, "value");
        if (key && value) {
            // Copies are needed because the attributes point into the document's text, which goes
            // when load returns.
            m_values[std::string(key->value(), key->value_size())] =
                std::string(value->value(), value->value_size());
        }
    }
}

std::string GlobalConfig::getValue(const std::string& key) const {
    const auto entry = m_values.find(key);
    return entry == m_values.end() ? std::string() : entry->second;
}

int GlobalConfig::getIntValue(const std::string& key) const {
    return stringToInt(getValue(key));
}
