#pragma once

#include <memory>
#include <vector>

#include "model/filters/ITMFilter.h"

namespace orlo {

class TTMFilterItemField;
class TTMFilterManager;

// A filter: the working filter or a preset. It owns its conditions.
class TTMFilterItem final : public ITMFilterItem {
public:
    // The manager is required.
    explicit TTMFilterItem(TTMFilterManager* manager);
    ~TTMFilterItem() override;

    ITMFilterItemField* Fields(std::size_t index) const override;
    bool GetActive() const override;
    void SetActive(bool value) override;
    ITMFilterManager* Manager() const override;
    void FilterRecord(const ITMTask* task, bool& accept) override;
    bool IsEmpty() const override;
    void Clear(bool withHidden) override;
    std::size_t FieldCount() const override { return fields_.size(); }
    ITMFilterItemField* FindField(const std::string& key) const override;
    ITMFilterItemField* AddField(const std::string& className, const std::string& key) override;
    bool IsEqual(const TTMBaseItem* other) const override;
    void RemoveField(const std::string& key) override;
    void ClearField(const std::string& key) override;
    bool IsFieldEmpty(const std::string& key) const override;
    void Assign(const ITMFilterItem& source, bool withHidden) override;
    void BeginUpdate() override;
    void EndUpdate() override;
    bool SameAs(const ITMFilterItem& other) const override;

    // A condition of the class named, appended; an unknown class is a contract violation.
    ITMFilterItemField* CreateField(const std::string& className);
    // The filter record of the database file.
    void WriteTo(TTMArch& arch) const;
    void ReadFrom(TTMArch& arch);

private:
    std::size_t NonHiddenCount() const;

    TTMFilterManager* manager_;
    std::vector<std::unique_ptr<TTMFilterItemField>> fields_;
};

} // namespace orlo
