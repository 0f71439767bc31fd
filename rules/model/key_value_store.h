#pragma once
#include <map>
#include <optional>
#include <string>

namespace rules {

// What the board needs of a key/value document: raw value text by key. The document layer adapts to it.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    virtual void Set(const std::string& key, const std::string& value) = 0;
};

class MapKeyValueStore final : public KeyValueStore {
  public:
    std::optional<std::string> Get(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void Set(const std::string& key, const std::string& value) override { values[key] = value; }
    std::map<std::string, std::string> values;
};

}  // namespace rules
