;;; door_numbering.lsp -- 門編號
;;; Numbers the doors of a floor (block references named DOOR*) in reading order, top row first
;;; and left to right, with labels such as "2F-D01" on layer DOOR-NO. For each door the user says
;;; whether to number it, skip it, or stop.
;;;
;;;   Command: DOORNUM      asks for the floor, then door by door: [Yes/Skip/eXit]

(setq dn:*offset* 300.0)

;; The doors as (ename x y), top row first, left to right.
(defun dn:doors (/ ss i e at out)
  (setq ss (ssget "X" '((0 . "INSERT") (2 . "DOOR*"))) i 0)
  (if ss
    (repeat (sslength ss)
      (setq e  (ssname ss i)
            at (cdr (assoc 10 (entget e)))
            out (cons (list e (car at) (cadr at)) out)
            i (1+ i))))
  (vl-sort out
           '(lambda (a b)
              (if (equal (caddr a) (caddr b) 1.0)
                (< (cadr a) (cadr b))
                (> (caddr a) (caddr b))))))

;; "2F-D01"
(defun dn:label (floor n)
  (strcat floor "-D" (if (< n 10) "0" "") (itoa n)))

;; The numbering loop. ASK is called with the door and the label it would get, and answers
;; "Yes", "Skip" or "eXit" (nil counts as Yes, as Enter does). Returns the labels made.
(defun dn:number-doors (floor ask / n door label answer made)
  (setq n 1)
  (foreach door (dn:doors)
    (if (/= answer "eXit")
      (progn
        (setq label  (dn:label floor n)
              answer (apply ask (list (car door) label)))
        (cond
          ((= answer "eXit"))
          ((= answer "Skip"))
          (T
           (entmake (list '(0 . "TEXT") '(8 . "DOOR-NO")
                          (list 10 (cadr door) (+ (caddr door) dn:*offset*) 0.0)
                          '(40 . 200.0) (cons 1 label)))
           (setq made (cons label made)
                 n (1+ n)))))))
  (reverse made))

;; Asks the user about one door.
(defun dn:ask-user (door label)
  (initget "Yes Skip eXit")
  (getkword (strcat "\n編號 " label "? [Yes/Skip/eXit] <Yes>: ")))

(defun c:DoorNum (/ floor made)
  (initget "1F 2F 3F B1")
  (setq floor (getkword "\n樓層 [1F/2F/3F/B1] <1F>: "))
  (if (null floor) (setq floor "1F"))
  (setq made (dn:number-doors floor 'dn:ask-user))
  (princ (strcat "\n已編號 " (itoa (length made)) " 樘門。"))
  (princ))

(princ)
