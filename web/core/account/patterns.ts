// What a typed phone number or e-mail address must look like before a code
// can be requested for it.

/** 11 digits: "1", then 3 to 9, then nine more. */
export const phonePattern = /^1[3-9]\d{9}$/

export const emailPattern = /^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}$/

export const isPhone = (text: string): boolean => phonePattern.test(text)
export const isEmail = (text: string): boolean => emailPattern.test(text)
