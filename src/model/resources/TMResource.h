/*
 * Holds one resource's contact and organisational texts for its owning manager. Each setter stores
 * its value as given, without comparing it first. Each getter returns the stored string. The
 * display name is built on request.
 */
#pragma once

#include "model/resources/ITMResource.h"

namespace orlo {

class TTMResourceManager;

class TTMResource final : public ITMResource {
public:
    // TTMResourceManager::CreateResource makes each resource with itself here and keeps it in a
    // unique_ptr, so the manager outlives the resource.
    explicit TTMResource(TTMResourceManager& manager) : manager_(manager) {}

    TTMResourceManager& GetManager() const { return manager_; }

    void SetEMail(const std::string& value) override { email_ = value; }
    const std::string& GetEMail() const override { return email_; }
    void SetAddress(const std::string& value) override { address_ = value; }
    const std::string& GetAddress() const override { return address_; }
    void SetPhone(const std::string& value) override { phone_ = value; }
    const std::string& GetPhone() const override { return phone_; }
    void SetJobTitle(const std::string& value) override { jobTitle_ = value; }
    const std::string& GetJobTitle() const override { return jobTitle_; }
    void SetFileName(const std::string& value) override { fileName_ = value; }
    const std::string& GetFileName() const override { return fileName_; }
    std::string GetDisplayName() const override;
    void SetDepartment(const std::string& value) override { department_ = value; }
    const std::string& GetDepartment() const override { return department_; }

private:
    TTMResourceManager& manager_;
    std::string email_;
    std::string address_;
    std::string phone_;
    std::string jobTitle_;
    // Stored from file version 9 onwards.
    std::string fileName_;
    // Stored from file version 11 onwards.
    std::string department_;
};

} // namespace orlo
