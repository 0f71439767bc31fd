#pragma once
#include <optional>
#include <string>

#include "engine/document/config.h"
#include "rules/model/board_config.h"
#include "rules/model/key_value_store.h"

// The board model's key/value view of a document: values are read as their raw text, integers and integer
// lists are written through the document's own setters.
class ConfigKeyValueStore final : public rules::KeyValueStore {
  public:
    explicit ConfigKeyValueStore(OConfig& doc) : doc_(doc) {}
    std::optional<std::string> Get(const std::string& key) const override;
    void Set(const std::string& key, const std::string& value) override;

  private:
    OConfig& doc_;
};

// A board section of the configuration document; missing keys read as 0.
rules::BoardConfig ReadBoardConfig(OConfig& doc, const std::string& section);
