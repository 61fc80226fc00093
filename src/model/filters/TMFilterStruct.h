/*
 * Declares a field description of three strings with plain getters and setters, and the collection
 * that owns these descriptions through unique_ptr in insertion order. The pointers that Items and
 * Find return point at the heap objects, not at vector slots. A later Add moves only the owning
 * pointers, so those pointers stay valid while the struct lives.
 */
#pragma once

#include <memory>
#include <vector>

#include "model/filters/ITMFilter.h"

namespace orlo {

class TTMFilterStructItem final : public ITMFilterStructItem {
public:
    const std::string& GetKey() const override { return key_; }
    void SetKey(const std::string& value) override { key_ = value; }
    const std::string& GetFieldClassName() const override { return fieldClassName_; }
    void SetFieldClassName(const std::string& value) override { fieldClassName_ = value; }
    const std::string& GetCaption() const override { return caption_; }
    void SetCaption(const std::string& value) override { caption_ = value; }

private:
    std::string key_;
    std::string fieldClassName_;
    std::string caption_;
};

class TTMFilterStruct final : public ITMFilterStruct {
public:
    using ITMFilterStruct::ITMFilterStruct;

    ITMFilterStructItem* Items(std::size_t index) const override;
    void Add(const std::string& key, const std::string& fieldClassName, const std::string& caption) override;
    std::size_t Count() const override { return items_.size(); }
    ITMFilterStructItem* Find(const std::string& key) const override;

private:
    // Count reports the size of this vector; no item is ever removed.
    std::vector<std::unique_ptr<TTMFilterStructItem>> items_;
};

} // namespace orlo
