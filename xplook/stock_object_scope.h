#pragma once

// Selects a stock object (GetStockObject of the index's low byte) into a device context for
// the scope's life.

#include "platform/afx/cdc.h"

class CStockObjectScope {
public:
    CStockObjectScope(CDC* dc, int index);
    ~CStockObjectScope();
    CStockObjectScope(const CStockObjectScope&) = delete;
    CStockObjectScope& operator=(const CStockObjectScope&) = delete;

private:
    HGDIOBJ m_stockObject;
    CDC* m_pDC;
    HGDIOBJ m_oldObject = nullptr;
};
