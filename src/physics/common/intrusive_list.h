// Doubly linked lists threaded through their elements' own links: the world's lists of bodies,
// contacts and joints (m_prev, m_next) and the bodies' lists of contact and joint nodes (prev,
// next). New elements go to the head.
#pragma once

template <typename T>
void b2ListPush(T* element, T*& head, T* T::*prev, T* T::*next) {
    element->*prev = nullptr;
    element->*next = head;
    if (head != nullptr) {
        head->*prev = element;
    }
    head = element;
}

// Leaves the element's links cleared.
template <typename T>
void b2ListRemove(T* element, T*& head, T* T::*prev, T* T::*next) {
    if (element->*prev != nullptr) {
        (element->*prev)->*next = element->*next;
    }
    if (element->*next != nullptr) {
        (element->*next)->*prev = element->*prev;
    }
    if (element == head) {
        head = element->*next;
    }
    element->*prev = nullptr;
    element->*next = nullptr;
}
