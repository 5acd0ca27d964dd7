#pragma once

// The blend factors of gxBlendFunc by the GL's values, for code above the engine, which includes no GL
// header (GxGLStateCache.cpp checks them against the GL's own).

namespace gx {

inline constexpr unsigned int kGxBlendZero = 0;
inline constexpr unsigned int kGxBlendOne = 1;
inline constexpr unsigned int kGxBlendSrcColor = 0x0300;
inline constexpr unsigned int kGxBlendOneMinusSrcColor = 0x0301;
inline constexpr unsigned int kGxBlendSrcAlpha = 0x0302;
inline constexpr unsigned int kGxBlendOneMinusSrcAlpha = 0x0303;
inline constexpr unsigned int kGxBlendDstAlpha = 0x0304;
inline constexpr unsigned int kGxBlendOneMinusDstAlpha = 0x0305;
inline constexpr unsigned int kGxBlendDstColor = 0x0306;
inline constexpr unsigned int kGxBlendOneMinusDstColor = 0x0307;

}  // namespace gx
