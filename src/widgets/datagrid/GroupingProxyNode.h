#pragma once

#include <QModelIndex>
#include <QString>
#include <QVariant>

#include <initializer_list>

#include <memory>
#include <vector>

#include "widgets/datagrid/GroupingProxy.h"
#include "widgets/datagrid/DataGridSortKey.h"

// The grouping proxy's tree node, shared by its rebuild and its row-level placement.

namespace orlo {

struct GroupingProxy::Node {
    Node* parent = nullptr;
    int row = 0; // position among the parent's children
    int level = -1; // -1 for the root
    int column = -1; // the grouping column of this level
    std::size_t begin = 0, end = 0; // its rows in order_
    DataGridSortKey key; // the group key all its rows share
    QString text; // "Caption: value"
    QString path;
    std::vector<std::unique_ptr<Node>> children; // empty for the innermost level
};

namespace grouping {

// The first answer among the roles, in order; an empty answer falls through.
inline QVariant firstAnswer(const QModelIndex& index, std::initializer_list<int> roles)
{
    for (int role : roles) {
        QVariant value = index.data(role);
        if (value.isValid())
            return value;
    }
    return {};
}

// A group key as it appears in a group's path.
inline QString keyText(const DataGridSortKey& key)
{
    switch (key.kind) {
    case DataGridSortKey::Null:
        return QStringLiteral("-");
    case DataGridSortKey::Number:
        return QString::number(key.number, 'g', 17);
    case DataGridSortKey::Text:
        return key.text.toCaseFolded();
    }
    return {};
}

} // namespace grouping

} // namespace orlo
