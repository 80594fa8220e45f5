/*
 * Keeps marked symbols visible outside a library built with hidden visibility.
 */
#pragma once
#define LACEWYN_RENDER_API __attribute__((visibility("default")))
