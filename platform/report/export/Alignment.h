#pragma once

#include "platform/report/ReportTemplate.h"

namespace vorn {

// What a format calls an alignment; every format has its own words or codes for the same few.
template <class Name>
Name alignmentName(HAlign align, Name left, Name right, Name center, Name block)
{
    switch (align) {
    case HAlign::Right:
        return right;
    case HAlign::Center:
        return center;
    case HAlign::Block:
        return block;
    case HAlign::Left:
        break;
    }
    return left;
}

template <class Name>
Name alignmentName(VAlign align, Name top, Name center, Name bottom)
{
    switch (align) {
    case VAlign::Center:
        return center;
    case VAlign::Bottom:
        return bottom;
    case VAlign::Top:
        break;
    }
    return top;
}

} // namespace vorn
