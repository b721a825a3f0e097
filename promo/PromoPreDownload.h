#pragma once
// What the app list's and the shop list's pre-downloads share: kept across scene loads (a later
// copy removes itself), each fetches its list from the maker's server once per app run and
// loads every icon of it (cache, built-in resource or server) into the lists of
// GlobalVariables, so that every menu scene shows an icon without a new download.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/task/Task.h"
#include "promo/PromoIcon.h"
#include "promo/PromoSource.h"

namespace vx {

class PromoPreDownload : public Component {
public:
    std::string myIconUrl, myIconList;
    std::string myIconUrlAndroid, myIconListAndroid;
    std::string myIconUrlIOS, myIconListIOS;
    std::string myIconUrlWindows, myIconListWindows;
    std::string myPictureName;
    float rectIconSize = 0, rectIconX = 0, rectIconY = 0;
    std::vector<std::string> listArray;
    bool debugOn = false;
    bool done = false;  // the list and its icons are in GlobalVariables (or the list failed)
    std::string IconArray;

    void awake() override;
    void start() override;

protected:
    PromoPreDownload(PromoKind kind, std::string iconArray) : IconArray(std::move(iconArray)), kind_(kind) {}
    virtual bool& activeFlag() = 0;
    // Whether another pre-download of the same kind is already there.
    virtual bool hasTwin() const = 0;

private:
    Task startWork();
    void trace(const std::string& line) const;

    PromoKind kind_;
};

}  // namespace vx
