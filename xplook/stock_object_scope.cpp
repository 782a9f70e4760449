/*
 * Selects a stock object on construction and puts the previous object back on destruction; stock
 * objects need no deleting.
 */
#include "xplook/stock_object_scope.h"

CStockObjectScope::CStockObjectScope(CDC* dc, int index)
    : m_stockObject(::GetStockObject(index & 0xFF)), m_pDC(dc) {
    m_oldObject = m_pDC->SelectObject(m_stockObject);
}

CStockObjectScope::~CStockObjectScope() {
    m_pDC->SelectObject(m_oldObject);
}
