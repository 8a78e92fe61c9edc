// The drawer frame and the form inputs that the record drawers and the import drawer share.

export { DrawerFrame, DrawerHeading } from './DrawerFrame';
export { DrawerActions, DrawerFields, SubmitButton } from './DrawerActions';
export * from './fields';
export * from './formText';
export { useFormValues, useValuesOfChange, type SetValue } from './useFormValues';
export { CHANGED_SINCE_FAILURE_TEXT, useSubmission, type SaveState, type Submission, type SubmissionTexts } from './useSubmission';
